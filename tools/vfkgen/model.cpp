// Generation of the cadastre's content: places, subjects, title deeds,
// parcels, buildings, units, rights, documents and proceedings, and the
// changes of a later version.
#include "model.h"

#include "codelists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>

namespace velan::vfkgen {

namespace {

// Block numbers used in IDs (the order of the import's block list).
enum Blk { kPAR = 1, kBUD = 2, kRZO = 3, kJED = 4, kBDP = 5, kOPSUB = 6, kVLA = 7, kTEL = 8, kJPV = 9,
           // Each value becomes the leading field of an ID built by makeId or historyId, and
           // isDeliberatelyMissing reads it back by division, so renumbering a block changes every
           // ID of that block.
           kLISTIN = 10, kLDU = 11, kRL = 12, kRIZENI = 13, kOBJRIZ = 14, kMAPLIS = 17 };

const std::vector<std::string> kMaleFirst = {
    "Jan", "Jiří", "Petr", "Josef", "Pavel", "Jaroslav", "Martin", "Tomáš", "Miroslav", "František",
    "Zdeněk", "Václav", "Michal", "Karel", "Milan", "Vojtěch", "Lubomír", "Ondřej", "Radek", "Luboš",
    "Matěj", "Dušan", "Štěpán", "Bořivoj", "Čestmír", "Řehoř", "Oldřich", "Přemysl", "Ctibor", "Žarko"};
const std::vector<std::string> kFemaleFirst = {
    "Jana", "Marie", "Eva", "Hana", "Anna", "Lenka", "Kateřina", "Věra", "Lucie", "Alena",
    "Petra", "Jaroslava", "Ludmila", "Helena", "Zdeňka", "Dagmar", "Šárka", "Žaneta", "Iveta", "Růžena",
    "Blažena", "Jiřina", "Božena", "Zoé", "Dáša", "Renée", "Ľubica", "Olga", "Vlasta", "Miloslava"};
// Surname pairs: male form, female form.
const std::vector<std::pair<std::string, std::string>> kSurnames = {
    {"Novák", "Nováková"}, {"Dvořák", "Dvořáková"}, {"Černý", "Černá"}, {"Procházka", "Procházková"},
    {"Kučera", "Kučerová"}, {"Veselý", "Veselá"}, {"Horák", "Horáková"}, {"Němec", "Němcová"},
    {"Pokorný", "Pokorná"}, {"Pospíšil", "Pospíšilová"}, {"Hájek", "Hájková"}, {"Jelínek", "Jelínková"},
    {"Král", "Králová"}, {"Růžička", "Růžičková"}, {"Beneš", "Benešová"}, {"Fiala", "Fialová"},
    {"Sedláček", "Sedláčková"}, {"Doležal", "Doležalová"}, {"Zeman", "Zemanová"}, {"Kolář", "Kolářová"},
    {"Navrátil", "Navrátilová"}, {"Čermák", "Čermáková"}, {"Vaněk", "Vaňková"}, {"Urban", "Urbanová"},
    {"Blažek", "Blažková"}, {"Kříž", "Křížová"}, {"Kovář", "Kovářová"}, {"Bartoš", "Bartošová"},
    {"Vlček", "Vlčková"}, {"Polák", "Poláková"}, {"Musil", "Musilová"}, {"Kopecký", "Kopecká"},
    {"Šimek", "Šimková"}, {"Konečný", "Konečná"}, {"Malý", "Malá"}, {"Holub", "Holubová"},
    {"Štěpánek", "Štěpánková"}, {"Kadlec", "Kadlecová"}, {"Dušek", "Dušková"}, {"Ťoupalík", "Ťoupalíková"},
    {"Ďurica", "Ďuricová"}, {"Ňachaj", "Ňachajová"}, {"Ůlehla", "Ůlehlová"}, {"Šťastný", "Šťastná"},
    {"Maďar", "Maďarová"}, {"Kóňa", "Kóňová"}, {"Žák", "Žáková"}, {"Řezníček", "Řezníčková"},
    {"Čapek", "Čapková"}, {"Dvořáček", "Dvořáčková"}, {"Hořejší", "Hořejší"}, {"Úlehla", "Úlehlová"}};
// makePerson draws the pre-nominal and the post-nominal title on separate chances, so a person may
// have either, both or neither.
const std::vector<std::string> kTitlesPre = {"Ing.", "Mgr.", "MUDr.", "JUDr.", "Bc.", "RNDr.", "PhDr.",
                                             "Ing. arch.", "doc. Ing.", "prof. MUDr.", "MVDr."};
const std::vector<std::string> kTitlesPost = {"CSc.", "Ph.D.", "DiS.", "MBA"};
// makeGeography combines a prefix of kKuPrefix with a base name of this list: base names cycle
// fastest, then prefixes, and a pass counter is appended once every pair is used.
const std::vector<std::string> kKuBase = {
    "Ředhošť", "Žichovice", "Třebětice", "Čachrov", "Šebířov", "Ďáblice", "Ňukov", "Ústí", "Lažiště",
    "Záblatí", "Kratušín", "Zábrdí", "Čkyně", "Dobšice", "Bořetice", "Hůrka", "Kůsov", "Vřesná",
    "Štěkeň", "Říčany", "Těšovice", "Úbislav", "Ktiš", "Libín", "Chroboly", "Nebahovy", "Bohumilice",
    "Zdíkov", "Horní Vltavice", "Strunkovice", "Vlachovo Březí", "Lhenice", "Ostrov", "Svatá Máří",
    "Želnava", "Nová Pec", "Stožec", "Volary", "Ktiš", "Lčovice", "Buk", "Běleč", "Hrbov",
    "Jáma", "Kváskovice", "Dub", "Ondřejov", "Pěčnov", "Úlehle", "Ťukov"};
const std::vector<std::string> kKuPrefix = {"", "Horní ", "Dolní ", "Zadní ", "Přední ", "Vnější "};
const std::vector<std::string> kStreets = {
    "Náměstí Míru", "Husova", "Žižkova", "Palackého", "Nádražní", "Školní", "Šumavská", "Řeznická",
    "Zahradní", "Lesní", "U Hřiště", "Na Výsluní", "Čsl. armády", "Třešňová", "Úzká", "Dlouhá",
    "Ďáblická", "Kněžská", "Průmyslová", "Sídliště Ůvoz"};
// A ready address for subjects living outside the territory; setAddress copies all four fields
// together so town, part, postcode and district match each other.
struct City { const char* town; const char* part; const char* psc; const char* district; };
const std::vector<City> kCities = {
    {"Praha", "Žižkov", "13000", "Hlavní město Praha"}, {"České Budějovice", "České Budějovice 3", "37005", "České Budějovice"},
    {"Brno", "Královo Pole", "61200", "Brno-město"}, {"Plzeň", "Doubravka", "31200", "Plzeň-město"},
    {"Písek", "Budějovické Předměstí", "39701", "Písek"}, {"Tábor", "Čelkovice", "39003", "Tábor"},
    {"Český Krumlov", "Plešivec", "38101", "Český Krumlov"}, {"Ústí nad Labem", "Střekov", "40003", "Ústí nad Labem"}};
// The company of --long-owner: its name of long compound words, 255
// characters as the exchange format declares NAZEV, and its seat abroad,
// each field within its declared length.
constexpr const char* kLongOwnerName =
    "Wohnungsbaugenossenschaften Grundstücksverwaltungsfirma Mühlenwerksgenossenschaften "
    "Liegenschaftsverwaltungsamt Holzvermarktungsgemeinschaft Bewirtschaftungsgemeinschaft "
    "Jagdgenossenschaftsverbände Waldbesitzervereinigungsbund Fischereigenossenschaftsbund";
constexpr const char* kLongOwnerStreet = "Sankt-Johann-Nepomuk-Wallfahrtskirchenstraße";
constexpr const char* kLongOwnerTown = "Freyung-Grafenau-Schönberger-Land-Waldkirchen";
constexpr const char* kLongOwnerPart = "Schönbrunn-am-Lusen-Hohenröhren-Waldhäuser";
constexpr const char* kLongOwnerPostcode = "94078";
// Right types drawn for easements between parcels; the version-2 changes also count these, with
// "107", as easements they may remove. kRightsPerson holds the types drawn for easements in favour
// of a person.
const std::vector<const char*> kRights36 = {"36", "37", "38", "39", "40", "41", "42", "44", "45", "46", "47"};
const std::vector<const char*> kRightsPerson = {"48", "49", "50", "51", "52"};

std::string num(long long v) { return std::to_string(v); }

// Caption of a right type from the TYPRAV code list, or the generic caption "Právo" when the code
// is absent from it.
std::string typeName(const std::string& code) {
  auto it = rightTypes().find(code);
  return it == rightTypes().end() ? "Právo" : it->second.name;
}

// Expects a month from 1 to 12. February has 29 days in years divisible by 4 but not by 100, or
// divisible by 400: 2000 gets 29, 1900 gets 28.
int daysIn(int y, int m) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return d[m - 1];
}

// Returns the birth number as a digit string without a slash. Women get 50 added to the month, so
// a woman born in March carries month 53; the day is drawn within the real month length.
std::string birthNumber(Rng& rng, bool male) {
  int y = rng.range(1932, 2004), m = rng.range(1, 12), d = rng.range(1, daysIn(y, m));
  int mm = male ? m : m + 50;
  char buf[40];
  // Births before 1954 get nine digits: two-digit year, month, day and three random digits, with
  // no check digit.
  if (y < 1954) {
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%03d", y % 100, mm, d, rng.range(0, 999));
    return buf;
  }
  // From 1954 on, a tenth digit makes the whole number divisible by 11. For base 800101123,
  // 8001011230 mod 11 is 3, so c = 8 and the result is 8001011238. A base needing a check digit of
  // 10 is drawn anew.
  for (;;) {
    long long base = ((static_cast<long long>(y % 100) * 100 + mm) * 100 + d) * 1000 + rng.range(0, 999);
    int c = static_cast<int>((11 - (base * 10) % 11) % 11);
    if (c == 10) continue;
    std::snprintf(buf, sizeof buf, "%09lld%d", base, c);
    return buf;
  }
}

// Draws seven digits and weights them 8 down to 2, then appends 11 minus the weighted sum mod 11,
// with 10 mapped to 0 and 11 to 1. Digits 0,0,0,0,0,0,1 weigh 2, giving check digit 9 and value
// 19, which falls below 1000 and is drawn again.
std::uint64_t icoNumber(Rng& rng) {
  for (;;) {
    int digits[7];
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
      digits[i] = static_cast<int>(rng.below(10));
      sum += digits[i] * (8 - i);
    }
    int x = 11 - sum % 11;
    int c = x == 10 ? 0 : x == 11 ? 1 : x;
    std::uint64_t v = 0;
    for (int d : digits) v = v * 10 + static_cast<std::uint64_t>(d);
    v = v * 10 + static_cast<std::uint64_t>(c);
    if (v >= 1000) return v;
  }
}

// Home is optional: with a territory and a passed chance the subject lives there, otherwise at one
// of kCities with a street and orientation number. A further chance afterwards overrides either
// address with a foreign one, clearing house number, postcode and district.
void setAddress(Rng& rng, Subject& s, const Geography::Ku* home, const Geography& geo) {
  if (home && rng.chance(700)) {
    s.town = geo.obce[static_cast<std::size_t>(home->obec)].name;
    s.part = home->name;
    s.district = geo.okresy[static_cast<std::size_t>(geo.obce[static_cast<std::size_t>(home->obec)].okres)].name;
    s.houseNo = num(rng.range(1, 180));
    // A postcode from the territory's position: index_hint 3 gives 38000 + 30 + 1 = 38031, and the
    // values repeat every 90 territories.
    s.psc = num(38000 + 10 * (home->index_hint % 90) + 1);
    if (rng.chance(300)) s.street = rng.pick(kStreets);
  } else {
    const City& c = kCities[rng.below(kCities.size())];
    s.town = c.town;
    s.part = c.part;
    s.psc = c.psc;
    s.district = c.district;
    s.street = rng.pick(kStreets);
    s.houseNo = num(rng.range(1, 3200));
    s.orientNo = num(rng.range(1, 60));
    if (rng.chance(30)) s.orientNo += "a";
  }
  if (rng.chance(15)) {
    s.town = "Wien";
    s.part = "Favoriten";
    s.street = "Quellenstraße";
    s.houseNo = "";
    s.orientNo = "12";
    s.psc = "";
    s.district = "";
    s.state = "Rakousko";
  }
}

// Makes a natural person (type OFO, charos 2) of the given sex, with birth number and first name
// of the same sex. surname picks a pair of kSurnames by index, so callers can give two persons one
// family name; -1 draws one.
Subject makePerson(Rng& rng, bool male, std::uint64_t id, const Geography::Ku* home, const Geography& geo,
                   int surname = -1) {
  Subject s;
  s.id = id;
  s.type = SubjType::OFO;
  s.charos = 2;
  const auto& sn = kSurnames[surname >= 0 ? static_cast<std::size_t>(surname) : rng.below(kSurnames.size())];
  s.last = male ? sn.first : sn.second;
  s.first = male ? rng.pick(kMaleFirst) : rng.pick(kFemaleFirst);
  if (rng.chance(160)) s.titlePre = rng.pick(kTitlesPre);
  if (rng.chance(50)) s.titlePost = rng.pick(kTitlesPost);
  s.rc = birthNumber(rng, male);
  setAddress(rng, s, home, geo);
  s.created = randomDate(rng, 1993, 2015);
  return s;
}

// Copies only the address fields; the target's ID, type and names stay as they were.
void copyAddress(Subject& to, const Subject& from) {
  to.houseNo = from.houseNo;
  to.orientNo = from.orientNo;
  to.street = from.street;
  to.part = from.part;
  to.town = from.town;
  to.district = from.district;
  to.state = from.state;
  to.psc = from.psc;
}

// A couple (SJM) of two persons already made.
Subject makeCouple(std::uint64_t id, const Subject& a, const Subject& b) {
  Subject s;
  s.id = id;
  s.type = SubjType::BSM;
  s.charos = 1;
  // The couple's name joins both partners as "Last First a Last First", for example "Novák Jan a
  // Nováková Jana".
  s.nazev = a.last + " " + a.first + " a " + b.last + " " + b.first;
  s.partner1 = a.id;
  s.partner2 = b.id;
  // The couple gets an address only when both partners share town, house number and street;
  // otherwise its address fields stay empty. It takes the first partner's creation date.
  if (a.town == b.town && a.houseNo == b.houseNo && a.street == b.street) copyAddress(s, a);
  s.created = a.created;
  return s;
}

// A legal person (OPO) with the given characteristic code and fixed address. With ico false the
// identity number stays zero, and identityText then prints nothing for it.
Subject makeBody(Rng& rng, std::uint64_t id, int charos, const std::string& name, bool ico, const char* town,
                 const char* part, const char* street, const char* house, const char* psc) {
  Subject s;
  s.id = id;
  s.type = SubjType::OPO;
  s.charos = charos;
  s.nazev = name;
  if (ico) s.ico = icoNumber(rng);
  s.town = town;
  s.part = part;
  s.street = street;
  s.houseNo = house;
  s.psc = psc;
  s.created = randomDate(rng, 1993, 2005);
  return s;
}

}  // namespace

// Derives a seed from two values by seeding an Rng with their mix and returning its second draw.
// makeSharedSubjects, each Builder and the version-2 changes pass different second values, so
// their streams differ.
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  Rng r(a ^ (b * 0xD1B54A32D192ED03ULL));
  r.next();
  return r.next();
}

// Packs block, territory and sequence into decimal fields and ends every ID in 010. Block 1,
// territory 3, sequence 5 gives (100003 * 1000000 + 5) * 1000 + 10 = 100003000005010.
std::uint64_t makeId(int block, int territory, std::uint64_t seq) {
  return ((static_cast<std::uint64_t>(block) * 100000 + static_cast<std::uint64_t>(territory)) * 1000000 + seq) * 1000 + 10;
}

// Same layout as makeId but with a seven-digit sequence field and suffix 306, so id % 1000 tells
// the kinds apart. Block 2, territory 0, sequence 1 gives 2000000000001306.
std::uint64_t historyId(int block, int territory, std::uint64_t seq) {
  return ((static_cast<std::uint64_t>(block) * 100000 + static_cast<std::uint64_t>(territory)) * 10000000 + seq) * 1000 + 306;
}

// Pool IDs are odd, so their last three digits are never 010 or 306 and isDeliberatelyMissing
// never matches them; consecutive indexes lie two apart.
std::uint64_t poolPersonId(int index) { return 9007199254740993ULL + 2ULL * static_cast<std::uint64_t>(index); }

bool isDeliberatelyMissing(std::uint64_t id) {
  // earlier parcels and buildings named by objects
  if (id % 1000 == 306) return id / 1000 / 10000000 / 100000 == kPAR || id / 1000 / 10000000 / 100000 == kBUD;
  // Generated IDs qualify only when their sequence is at least kSeqMissing, the range that
  // Builder's missingProceeding and missingDocument draw from, and only in the proceeding or
  // document block.
  if (id % 1000 != 10) return false;
  std::uint64_t seq = (id / 1000) % 1000000;
  std::uint64_t block = id / 1000 / 1000000 / 100000;
  return seq >= kSeqMissing && (block == kRIZENI || block == kLISTIN);
}

// Day first with a full time of day, as 05.03.2019 14:07:09.
std::string Date::text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", d, m, y, hh, mi, ss);
  return buf;
}

// The same date with the time written as midnight.
std::string Date::dayText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d 00:00:00", d, m, y);
  return buf;
}

// The day is drawn within the month's length via daysIn, so no 30 February comes out; hours are
// drawn with range(7, 16).
Date randomDate(Rng& rng, int yearFrom, int yearTo) {
  Date dt;
  dt.y = rng.range(yearFrom, yearTo);
  dt.m = rng.range(1, 12);
  dt.d = rng.range(1, daysIn(dt.y, dt.m));
  dt.hh = rng.range(7, 16);
  dt.mi = rng.range(0, 59);
  dt.ss = rng.range(0, 59);
  return dt;
}

// Legal persons print their identity number padded to eight digits, with a three-digit supplement
// when one is set (supplement 7 gives 12345678-007), and nothing when the number is zero.
std::string identityText(const Subject& s) {
  if (s.type == SubjType::OPO) {
    if (!s.ico) return "";
    char buf[32];
    if (s.icoSupplement)
      std::snprintf(buf, sizeof buf, "%08llu-%03d", static_cast<unsigned long long>(s.ico), s.icoSupplement);
    else
      std::snprintf(buf, sizeof buf, "%08llu", static_cast<unsigned long long>(s.ico));
    return buf;
  }
  // Other subjects print the birth number with a slash after six digits, 8001011238 as
  // 800101/1238. Couples carry no birth number and print empty.
  if (s.rc.size() > 6) return s.rc.substr(0, 6) + "/" + s.rc.substr(6);
  return s.rc;
}

// Persons join their non-empty pre-title, first name, surname and post-title with single spaces,
// as "Ing. Jan Novák CSc."; every other type uses nazev.
std::string displayName(const Subject& s) {
  if (s.type != SubjType::OFO) return s.nazev;
  std::string r;
  for (const std::string* p : {&s.titlePre, &s.first, &s.last, &s.titlePost}) {
    if (p->empty()) continue;
    if (!r.empty()) r += ' ';
    r += *p;
  }
  return r;
}

// A linear scan of the shared list, returning null when no subject has the ID.
const Subject* SharedSubjects::find(std::uint64_t id) const {
  for (const auto& s : all)
    if (s.id == id) return &s;
  return nullptr;
}

// Uses an index from subject ID to position that is rebuilt only when its size differs from the
// subject count. It therefore follows subjects that are appended.
const Subject* Territory::findLocal(std::uint64_t id) const {
  if (subjectIndex_.size() != subjects.size()) {
    subjectIndex_.clear();
    for (std::size_t i = 0; i < subjects.size(); ++i) subjectIndex_[subjects[i].id] = i;
  }
  auto it = subjectIndex_.find(id);
  return it == subjectIndex_.end() ? nullptr : &subjects[it->second];
}

// Alternates IDs of two lengths without block or territory fields: sequence 3 gives 3010 +
// 10000000000 = 10000003010 (11 digits), sequence 4 gives 4010 + 100000000 = 100004010 (9 digits).
std::uint64_t mixedLengthId(std::uint64_t seq) {
  return seq * 1000 + 10 + (seq % 2 ? 10000000000ULL : 100000000ULL);
}

// The block's sequence is post-incremented, so the first ID uses the starting value. Parcels and
// subjects of a territory with mixedIds get mixedLengthId; every other block gets makeId.
std::uint64_t Territory::nextId(int block) {
  const std::uint64_t s = seq[block]++;
  return (block == kPAR || block == kOPSUB) && mixedIds ? mixedLengthId(s) : makeId(block, index, s);
}

// Returns an index into designation's prefix table. Land-register parcels give 1 ("st.") for
// building numbering or land type 13, else 2. Sources 4, 6 and 8 (8 whenever originalKu is set)
// add 1 for land numbering: source 4 with numbering 2 gives 5, "PK".
int Parcel::kindCode() const {
  if (!pze) return numbering == 1 || drupoz == 13 ? 1 : 2;
  int src = originalKu ? 8 : source;
  if (src == 4 || src == 6 || src == 8) return numbering == 1 ? src : src + 1;
  return src;
}

// Stem, then "/sub", then "/part"; a part without sub gets a double slash. Kind 1, stem 12, sub 3
// gives "st.12/3"; kind 3, stem 7, part 2 gives "EN7//2".
std::string Parcel::designation() const {
  static const char* prefixes[] = {"", "st.", "", "EN", "PKst.", "PK", "PPst.", "PP", "JKst.", "JK "};
  std::string r = prefixes[kindCode()];
  r += num(stem);
  if (sub) {
    r += "/" + num(sub);
    if (part) r += "/" + num(part);
  } else if (part) {
    r += "//" + num(part);
  }
  return r;
}

// Type 1 gets a house number ("č.p. 5"), type 2 a registration number ("č.e. 5"), and any other
// type the text for neither.
std::string Building::numberText() const {
  if (typbud == 1) return "č.p. " + num(number);
  if (typbud == 2) return "č.e. " + num(number);
  return "bez čp/če";
}

// Type, number and year of the proceeding's date, as V-103/2019.
std::string Proceeding::designation() const { return type + "-" + num(number) + "/" + num(date.y); }

Geography makeGeography(int territories) {
  Geography g;
  g.okresy.push_back({3306, "Prachatice", "CZ0315"});
  if (territories >= 3) g.okresy.push_back({3307, "Strakonice", "CZ0316"});
  // One municipality per two territories, rounded up: 5 territories make 3 municipalities, and
  // territory t belongs to municipality t / 2.
  int obce = (territories + 1) / 2;
  auto kuName = [](int t) {
    std::size_t b = kKuBase.size();
    std::size_t i = static_cast<std::size_t>(t);
    std::string n = kKuPrefix[(i / b) % kKuPrefix.size()] + kKuBase[i % b];
    // Once every prefix and base name pair is used, the pass number from 2 onwards is appended to
    // the name.
    if (i >= b * kKuPrefix.size()) n += " " + num(static_cast<long long>(i / (b * kKuPrefix.size())) + 1);
    return n;
  };
  for (int o = 0; o < obce; ++o)
    g.obce.push_back({536010 + 97 * o, kuName(2 * o), static_cast<int>(o % static_cast<int>(g.okresy.size()))});
  for (int t = 0; t < territories; ++t) {
    Geography::Ku k;
    k.code = 610003 + 73 * t;
    k.name = kuName(t);
    k.obec = t / 2;
    k.casobc = 400007 + 11 * t;
    k.casobcName = k.name;
    k.casobc2 = k.casobc + 5;
    k.casobc2Name = k.name + "-Samoty";
    // Ordinals run from 1 to 999 and then start again at 1.
    k.ordinal = t % 999 + 1;
    k.index_hint = t;
    g.kus.push_back(k);
  }
  return g;
}

// Creates the subjects shared by all territories from a seed of its own, so they do not depend on
// territory seeds. One counter numbers them in creation order, so the order of these calls fixes
// every shared ID.
SharedSubjects makeSharedSubjects(std::uint64_t seed, const Geography& geo) {
  SharedSubjects sh;
  Rng rng(mixSeed(seed, 0x5EED));
  int seq = 1;
  auto gid = [&]() { return makeId(kOPSUB, kGlobalTerritory, static_cast<std::uint64_t>(seq++)); };
  auto add = [&](Subject s) {
    sh.all.push_back(std::move(s));
    return sh.all.back().id;
  };
  Subject st = makeBody(rng, gid(), 3, "Česká republika", false, "", "", "", "", "");
  sh.state = add(st);
  sh.landOffice = add(makeBody(rng, gid(), 4, "Státní pozemkový úřad", true, "Praha", "Žižkov", "Husinecká", "1024", "13000"));
  sh.region = add(makeBody(rng, gid(), 11, "Jihočeský kraj", true, "České Budějovice", "České Budějovice 3", "U Zimního stadionu", "1952", "37001"));
  sh.roadsOrg = add(makeBody(rng, gid(), 15, "Správa a údržba silnic Jihočeského kraje", true, "České Budějovice", "České Budějovice 3", "Nemanická", "2133", "37010"));
  Subject forests = makeBody(rng, gid(), 20, "Státní lesy Šumava, s.p.", true, "Hradec Králové", "Nový Hradec Králové", "Přemyslova", "1106", "50008");
  // Printed by identityText with the supplement as -007.
  forests.icoSupplement = 7;
  sh.forests = add(forests);
  for (const char* n : {"Jihočeská hypoteční banka, a.s.", "Spořitelna Vltava, a.s.", "Moravská úvěrní banka, a.s."})
    sh.banks.push_back(add(makeBody(rng, gid(), 11, n, true, "Praha", "Nové Město", "Václavské náměstí", "846", "11000")));
  for (const char* n : {"Energie Jih Distribuce, a.s.", "Plynárny Šumava, a.s.", "Vodovody a kanalizace Pošumaví, a.s."})
    sh.utilities.push_back(add(makeBody(rng, gid(), 11, n, true, "České Budějovice", "České Budějovice 7", "F. A. Gerstnera", "2151", "37001")));
  for (const char* n : {"AGRO Ředhošť, a.s.", "Zemědělské obchodní družstvo \"Šumava\"", "Dřevozpracující podnik Žichovice, s.r.o.",
                        "Stavební bytové družstvo Vltava", "ŤUKAS stavby s.r.o."})
    sh.companies.push_back(add(makeBody(rng, gid(), 11, n, true, "Vimperk", "Vimperk II", "Pivovarská", "69", "38501")));
  for (const char* n : {"Finanční úřad pro Jihočeský kraj", "Inkasní agentura Úspěch, s.r.o."})
    sh.creditors.push_back(add(makeBody(rng, gid(), n[0] == 'F' ? 4 : 11, n, true, "České Budějovice", "České Budějovice 2", "Mánesova", "1803", "37001")));
  for (const auto& o : geo.obce)
    sh.municipalities.push_back(add(makeBody(rng, gid(), 11, "Obec " + o.name, true, o.name.c_str(), o.name.c_str(), "", "1", "38401")));
  // the pool of persons and couples owning in several territories
  for (int i = 0; i < 80; ++i) {
    // Homes go round-robin over the territories. Even indexes are men and odd ones women, and the
    // first 40 take surname i / 2, so persons 2k and 2k+1 share a family name.
    const Geography::Ku* home = &geo.kus[static_cast<std::size_t>(i) % geo.kus.size()];
    Subject p = makePerson(rng, i % 2 == 0, poolPersonId(i), home, geo, i < 40 ? (i / 2) % static_cast<int>(kSurnames.size()) : -1);
    sh.persons.push_back(add(p));
  }
  // The last 80 entries are the pool persons just added. Couple k joins persons 2k and 2k+1, the
  // pairing lvs() and notesAgainstOwnersElsewhere use when they take persons[2c] and persons[2c+1]
  // as the partners of couples[c].
  const std::size_t firstPerson = sh.all.size() - 80;
  for (int k = 0; k < 20; ++k) {
    const Subject& a = sh.all[firstPerson + static_cast<std::size_t>(2 * k)];
    const Subject& b = sh.all[firstPerson + static_cast<std::size_t>(2 * k + 1)];
    // Couple IDs continue the pool numbering after the 80 persons.
    Subject c = makeCouple(poolPersonId(80 + k), a, b);
    sh.couples.push_back(c.id);
    sh.all.push_back(std::move(c));
  }
  return sh;
}

// ---------------------------------------------------------------------------
// One territory

namespace {

// TPR_KOD (the type of the proceeding's subject) of the right types used.
int tprOf(const std::string& typrav) {
  // Right types absent from this map give 5.
  static const std::map<std::string, int> m = {
      {"30", 2}, {"92", 44}, {"93", 45}, {"32", 3}, {"34", 3}, {"163", 3}, {"54", 6}, {"140", 6},
      {"104", 18}, {"105", 18}, {"145", 18}, {"170", 18}, {"107", 5}, {"141", 5}, {"142", 5},
      {"91", 5}, {"158", 75}, {"162", 75}, {"192", 75}};
  auto it = m.find(typrav);
  if (it != m.end()) return it->second;
  return 5;
}

class Builder {
 public:
  // Each territory draws from its own stream, seeded by seed and t + 1, so its content does not
  // depend on how many other territories are built. Fewer than 20 parcels are raised to 20.
  Builder(std::uint64_t seed, int t, int parcels, const Geography& geo, const SharedSubjects& shared, bool realMix,
          bool awkward, bool longOwner = false, bool bare = false)
      : rng_(mixSeed(seed, static_cast<std::uint64_t>(t) + 1)), geo_(geo), sh_(shared), P_(std::max(parcels, 20)),
        realMix_(realMix), awkward_(awkward), longOwner_(longOwner), bare_(bare) {
    T_.index = t;
    // Only the awkward territory gets parcel and subject IDs of mixed lengths.
    T_.mixedIds = awkward;
    T_.ku = &geo.kus[static_cast<std::size_t>(t)];
    nT_ = static_cast<int>(geo.kus.size());
  }

  // The steps run in order of need: parcels need LVs, buildings need parcels, units need
  // buildings, rights read parcels, buildings and units, and objects marks proceedings recorded
  // before it. Soil-quality parts are cleared only after namedOnce has used them.
  void build() {
    maps();
    lvs();
    parcels();
    sameOwnerTwice();
    buildings();
    units();
    protections();
    rights();
    if (realMix_) olderDocuments();
    proceedingsExtras();
    objects();
    if (realMix_) {
      namedOnce();
      foreignProceedings();
      notesAgainstOwnersElsewhere();
    }
    // The awkward territory has no soil-quality parts in version 1, the
    // bare one none at all.
    if (awkward_ || bare_)
      for (auto& p : T_.parcels) p.bpej.clear();
  }

  Territory& territory() { return T_; }
  void changes(std::uint64_t seed);
  void awkwardChanges(const std::vector<Parcel>& before);
  void longOwnerBuys();
  void managedShareChanges();

 private:
  // Reseeded by changes() so the later version draws a stream of its own.
  Rng rng_;
  const Geography& geo_;
  const SharedSubjects& sh_;
  int P_;
  bool realMix_ = false;
  bool awkward_ = false;
  bool longOwner_ = false;
  bool bare_ = false;  // no buildings, units or soil-quality parts
  int nT_ = 1;
  Territory T_;
  bool v2_ = false;
  // Counters behind proceeding numbers: slot 0 for type "V", 1 for "Z", 2 for every other type.
  int propNo_[4] = {0, 0, 0, 0};
  // The last house and registration numbers given out, counted up by addBuilding.
  int cp_ = 0, ce_ = 0;
  // Number for the next LV made after the private ones, set by lvs().
  int lvNumberNext_ = 0;
  // Indexes into T_.lvs of the fixed LVs, -1 until lvs() sets them; landType and liveParcels tell
  // parcels apart by them.
  int lvMunicipality_ = -1, lvState_ = -1, lvRegion_ = -1, lvForest_ = -1, lvNoOwner_ = -1;
  // privateLvs_ holds the indexes of LVs 1 to M; houseLvs_ holds the LVs of houses with units,
  // made by parcels().
  std::vector<int> privateLvs_, houseLvs_;
  // Cumulative weights parallel to privateLvs_, built by lvs() and read by weightedPrivateLv.
  std::vector<double> lvWeight_;
  // The territory's eight soil-quality codes, made by maps().
  std::vector<std::string> bpejPool_;
  // One counter for missing proceedings and documents; their blocks differ, so the two kinds of ID
  // do not collide.
  std::uint64_t missingSeq_ = kSeqMissing;

  const Geography::Ku* home() const { return T_.ku; }

  // Makes an ID that the file will not hold and records it in T_.missingProceedings; its sequence
  // at or above kSeqMissing lets isDeliberatelyMissing recognise it.
  std::uint64_t missingProceeding() {
    std::uint64_t id = makeId(kRIZENI, T_.index, missingSeq_++);
    T_.missingProceedings.push_back(id);
    return id;
  }
  std::uint64_t missingDocument() {
    std::uint64_t id = makeId(kLISTIN, T_.index, missingSeq_++);
    T_.missingDocuments.push_back(id);
    return id;
  }

  // Numbers run 100 + 3n per slot, plus 50000 in version 2: the first "Z" proceeding is 103, and
  // in version 2 it is 50103. Returns the index into T_.proceedings.
  int newProceeding(const std::string& type, const Date& d) {
    Proceeding p;
    p.id = T_.nextId(kRIZENI);
    p.type = type;
    int slot = type == "V" ? 0 : type == "Z" ? 1 : 2;
    p.number = 100 + (++propNo_[slot]) * 3 + (v2_ ? 50000 : 0);
    p.date = d;
    if (rng_.chance(200)) p.note = rng_.chance(500) ? "Zápis vlastnického práva na základě listiny" : "Oprava údajů; bezúplatný převod";
    T_.proceedings.push_back(p);
    return static_cast<int>(T_.proceedings.size()) - 1;
  }

  // Returns the index into T_.documents. The maker, its reference and prefix depend on the
  // document type.
  int newDocument(int proceeding, int typlis, std::vector<std::string> dul, const Date& d) {
    Document doc;
    doc.id = T_.nextId(kLISTIN);
    doc.typlis = typlis;
    doc.proceeding = proceeding;
    doc.dul = std::move(dul);
    doc.made = d;
    // Documents of type 233, the survey plans, are marked as changing no rights.
    doc.changesRights = typlis != 233;
    switch (typlis) {
      case 124:
      case 201:
      case 202:
        doc.maker = rng_.chance(500) ? "JUDr. " + rng_.pick(kMaleFirst) + " " + kSurnames[rng_.below(kSurnames.size())].first + ", advokát" : "";
        break;
      case 132:
      case 196:
        doc.maker = "Okresní soud v Prachaticích";
        doc.makerNo = num(rng_.range(1, 40)) + " D-" + num(rng_.range(10, 999)) + "/" + num(d.y);
        doc.prefix = "OSPT " + num(rng_.range(1, 40));
        break;
      case 99:
        doc.maker = "Exekutorský úřad Tábor, Mgr. Šárka Ťoupalíková";
        doc.makerNo = "123 EX-" + num(rng_.range(100, 9999)) + "/" + num(d.y);
        doc.prefix = "EXE 123";
        break;
      case 233:
        doc.maker = "GEOPLAN Šumava s.r.o.";
        doc.makerNo = num(rng_.range(100, 999)) + "-" + num(rng_.range(1, 200)) + "/" + num(d.y);
        break;
      default:
        doc.maker = "Katastrální úřad pro Jihočeský kraj";
    }
    if (rng_.chance(80))
      doc.popis = "Smlouva o zřízení věcného břemene - bezúplatná; oprávnění pro \"Energie Jih\" dle čl. II odst. 3";
    T_.documents.push_back(std::move(doc));
    // A chance detaches the document from its proceeding and names a missing one; parcels() and
    // changeProceeding restore the link where they need it.
    if (rng_.chance(100)) {
      // a document naming a proceeding that the file does not hold
      T_.documents.back().proceeding = -1;
      T_.documents.back().missingProceeding = missingProceeding();
    }
    return static_cast<int>(T_.documents.size()) - 1;
  }

  // Maps the "no proceeding" index -1 to ID 0.
  std::uint64_t procId(int p) const { return p >= 0 ? T_.proceedings[static_cast<std::size_t>(p)].id : 0; }

  // Appends a person with a home in this territory to T_.subjects and returns its ID.
  std::uint64_t localPerson(bool male, int surname = -1) {
    Subject s = makePerson(rng_, male, T_.nextId(kOPSUB), home(), geo_, surname);
    T_.subjects.push_back(s);
    return s.id;
  }

  // Two persons of one surname, then their couple. sa and sb are taken only after both pushes,
  // because each push_back can move the subjects; the copied address lets makeCouple give the
  // couple an address.
  std::uint64_t localCouple() {
    int sn = static_cast<int>(rng_.below(kSurnames.size()));
    std::uint64_t a = localPerson(true, sn);
    std::uint64_t b = localPerson(false, sn);
    Subject& sa = T_.subjects[T_.subjects.size() - 2];
    Subject& sb = T_.subjects.back();
    if (rng_.chance(800)) copyAddress(sb, sa);
    (void)a;
    (void)b;
    Subject c = makeCouple(T_.nextId(kOPSUB), sa, sb);
    T_.subjects.push_back(c);
    return c.id;
  }

  // Returns the index into T_.lvs, not the LV number.
  int addLv(int number, const std::string& flags) {
    Lv lv;
    lv.telId = T_.nextId(kTEL);
    // The awkward territory: LV numbers of six digits among five-digit and
    // shorter ones (distinct while fewer than 20000 LVs).
    lv.number = !awkward_ ? number : number % 3 == 1 ? 20000 + number : number % 3 == 2 ? 100000 + number : number;
    lv.flags = flags;
    lv.created = randomDate(rng_, 1993, 2023);
    T_.lvs.push_back(lv);
    return static_cast<int>(T_.lvs.size()) - 1;
  }

  // Records an ownership row for LV index lv with share n/d; proceeding and document are indexes,
  // -1 for none.
  void own(int lv, std::uint64_t subject, long n, long d, const std::string& typrav, int proceeding, int document) {
    Ownership o;
    o.id = T_.nextId(kVLA);
    o.subject = subject;
    o.typrav = typrav;
    o.lv = lv;
    o.num = n;
    o.den = d;
    // Without a proceeding the row names a fresh missing one and takes the LV's creation date
    // instead of the proceeding's.
    o.rizeni = proceeding >= 0 ? procId(proceeding) : missingProceeding();
    o.created = proceeding >= 0 ? T_.proceedings[static_cast<std::size_t>(proceeding)].date : T_.lvs[static_cast<std::size_t>(lv)].created;
    if (document >= 0) o.docs.push_back({document, 0, T_.nextId(kRL)});
    // Some rows get a second link, to a document the file does not hold.
    if (rng_.chance(30)) o.docs.push_back({-1, missingDocument(), T_.nextId(kRL)});
    T_.ownerships.push_back(o);
  }

  // A proceeding and its document for an acquisition.
  std::pair<int, int> acquisition(const Date& d, bool inheritance) {
    // In version 1 a chance returns no proceeding, and own() then names missing ones; version 2
    // always records one.
    if (!v2_ && rng_.chance(150)) return {-1, -1};
    int p = newProceeding(inheritance ? "Z" : "V", d);
    int doc = inheritance ? newDocument(p, 132, {"601"}, d)
                          : newDocument(p, 124, {rng_.chance(700) ? "131" : rng_.chance(500) ? "130" : "159"}, d);
    // Each acquisition proceeding gets subject type 2 in its type list.
    T_.proceedings[static_cast<std::size_t>(p)].prerizTypes.push_back(2);
    return {p, doc};
  }

  // Fills an LV with owners by category: 0 one local person, 1 a local couple, 2 two to four
  // co-owners, 3 a pool person, 4 a pool person and a local one at halves, 5 a pool couple, 6 a
  // company, 7 a couple and a person at halves, any other value one person.
  void fillOwners(int lv, int category) {
    const Date d = T_.lvs[static_cast<std::size_t>(lv)].created;
    // Only co-owned LVs may come from an inheritance proceeding.
    auto [p, doc] = acquisition(d, category == 2 && rng_.chance(500));
    T_.lvs[static_cast<std::size_t>(lv)].rizeni = procId(p);
    auto person = [&]() { return localPerson(rng_.chance(500)); };
    switch (category) {
      case 0: own(lv, person(), 1, 1, "30", p, doc); break;
      case 1: own(lv, localCouple(), 1, 1, "30", p, doc); break;
      case 2: {
        int k = rng_.range(2, 4);
        // Each row sums to one: halves, thirds, or 1/6, 1/6, 2/6 and 2/6 for four owners.
        static const long shares[3][4][2] = {{{1, 2}, {1, 2}}, {{1, 3}, {1, 3}, {1, 3}}, {{1, 6}, {1, 6}, {2, 6}, {2, 6}}};
        bool alt = rng_.chance(400);
        for (int i = 0; i < k; ++i) {
          long n = shares[k - 2][i][0], dd = shares[k - 2][i][1];
          // The alternative split for two owners is 1/4 and 3/4.
          if (alt && k == 2) { n = i == 0 ? 1 : 3; dd = 4; }
          own(lv, rng_.chance(250) ? localCouple() : person(), n, dd, "30", p, doc);
        }
        break;
      }
      // Categories 3 to 5 take owners from the shared pool, so one subject can own in several
      // territories.
      case 3: own(lv, sh_.persons[rng_.below(sh_.persons.size())], 1, 1, "30", p, doc); break;
      case 4:
        own(lv, sh_.persons[rng_.below(sh_.persons.size())], 1, 2, "30", p, doc);
        own(lv, person(), 1, 2, "30", p, doc);
        break;
      case 5: own(lv, sh_.couples[rng_.below(sh_.couples.size())], 1, 1, "30", p, doc); break;
      // Either one of the first three companies or companies[4]; companies[3] owns the unit
      // houses.
      case 6: own(lv, rng_.chance(500) ? sh_.companies[rng_.below(3)] : sh_.companies[4], 1, 1, "30", p, doc); break;
      case 7:
        own(lv, localCouple(), 1, 2, "30", p, doc);
        own(lv, person(), 1, 2, "30", p, doc);
        break;
      default: own(lv, person(), 1, 1, "30", p, doc); break;
    }
  }

  // The co-owners of the first private LV with parcels and two or more
  // owners: its first owner holds a second share, of another size, in its
  // last row (an owner that bought more later); that owner is a trustee, a
  // natural person whose characteristic code is not that of an ordinary
  // person.
  void sameOwnerTwice() {
    for (int lv : privateLvs_) {
      std::vector<Ownership*> rows;
      for (auto& o : T_.ownerships)
        if (o.lv == lv && o.typrav == "30") rows.push_back(&o);
      // Only an LV holding parcels qualifies, so the doubled owner is visible through parcels.
      const bool parcels = std::any_of(T_.parcels.begin(), T_.parcels.end(), [lv](const Parcel& p) { return p.lv == lv; });
      if (rows.size() < 2 || !parcels) continue;
      Ownership& first = *rows.front();
      Ownership& last = *rows.back();
      last.subject = first.subject;
      // Unequal shares, as 1/4 and 3/4, stay as they are; the first subject then holds both rows.
      if (first.num * last.den == last.num * first.den) {
        // equal shares a/d and a/d become a/(2d) and 3a/(2d)
        first.den *= 2;
        last.num *= 3;
        last.den *= 2;
      }
      // Only a local natural person is changed; a couple or pool subject keeps its code.
      for (auto& subj : T_.subjects)
        if (subj.id == first.subject && subj.type == SubjType::OFO) subj.charos = 25;
      return;
    }
  }

  void maps() {
    // Two map sheets with sequences 1 and 2.
    T_.maplis.push_back(makeId(kMAPLIS, T_.index, 1));
    T_.maplis.push_back(makeId(kMAPLIS, T_.index, 2));
    // the territory's soil-quality codes; one of them begins with a zero
    int region = rng_.range(1, 9);
    for (int i = 0; i < 8; ++i) {
      char buf[8];
      int r = i == 0 ? 0 : region;
      // One digit, two digits and two single digits: five characters, within buf.
      std::snprintf(buf, sizeof buf, "%d%02d%d%d", r, rng_.range(1, 78), rng_.range(0, 7), rng_.range(0, 9));
      bpejPool_.push_back(buf);
    }
  }

  void lvs() {
    // M is at least 8, so privateLvs_[0] to [4] exist for later steps; 100 parcels give 25 private
    // LVs.
    int M = std::max(8, P_ / 4);
    lvMunicipality_ = addLv(10001, "municipality");
    own(lvMunicipality_, sh_.municipalities[static_cast<std::size_t>(T_.ku->obec)], 1, 1, "30", -1, -1);
    lvState_ = addLv(60000, "state");
    {
      int p = newProceeding("Z", randomDate(rng_, 2002, 2014));
      int doc = newDocument(p, 118, {"426"}, T_.proceedings.back().date);
      T_.proceedings[static_cast<std::size_t>(p)].prerizTypes.push_back(44);
      own(lvState_, sh_.state, 1, 1, "30", p, doc);
      // The land office's right of type 92 carries a 0/0 share; managedShareChanges skips zero
      // denominators, so only the forests' share changes.
      own(lvState_, sh_.landOffice, 0, 0, "92", p, doc);
    }
    lvRegion_ = addLv(60001, "region");
    own(lvRegion_, sh_.region, 1, 1, "30", -1, -1);
    own(lvRegion_, sh_.roadsOrg, 0, 0, "93", -1, -1);
    lvForest_ = addLv(60002, "state");
    own(lvForest_, sh_.state, 1, 1, "30", -1, -1);
    // The forests manage half the state's holding: a right that is no
    // ownership with a share of its own, as real exports write them.
    own(lvForest_, sh_.forests, 1, 2, "92", -1, -1);
    for (int i = 1; i <= M; ++i) {
      int lv = addLv(i, "");
      privateLvs_.push_back(lv);
      int category;
      // r is drawn on every pass, the first three included, so the draws of later LVs do not
      // depend on those special cases.
      int r = static_cast<int>(rng_.below(1000));
      if (i == 1) category = 5;              // a couple of the shared pool
      else if (i == 2) category = 3;         // a person of the pool
      else if (i == 3) category = 2;         // co-owners
      else if (r < 300) category = 0;
      else if (r < 520) category = 1;
      else if (r < 640) category = 2;
      else if (r < 720) category = 3;
      else if (r < 740) category = 4;
      else if (r < 790) category = 5;
      else if (r < 850) category = 6;
      else if (r < 900) category = 7;
      else category = 8;
      if (i == 1) {
        // the couple of the pool whose first partner owns here alone too and
        // whose second partner owns in the next territory
        int c = T_.index % static_cast<int>(sh_.couples.size());
        // Couple index = territory index mod the number of couples, so consecutive territories
        // take consecutive couples.
        own(lv, sh_.couples[static_cast<std::size_t>(c)], 1, 1, "30", -1, -1);
        continue;
      }
      if (i == 2) {
        // LV 2 gets the first partner of this territory's couple and the second partner of the
        // previous territory's couple; that second partner also owns in the next territory.
        int c = T_.index % static_cast<int>(sh_.couples.size());
        own(lv, sh_.persons[static_cast<std::size_t>(2 * c)], 1, 1, "30", -1, -1);
        int prev = (T_.index + static_cast<int>(sh_.couples.size()) - 1) % static_cast<int>(sh_.couples.size());
        own(lv, sh_.persons[static_cast<std::size_t>(2 * prev + 1)], 1, 2, "30", -1, -1);
        // Both rows end as 1/2: the first row is rewritten from 1/1 to 1/2.
        T_.ownerships.back().num = 1;
        T_.ownerships[T_.ownerships.size() - 2].num = 1;
        T_.ownerships[T_.ownerships.size() - 2].den = 2;
        continue;
      }
      fillOwners(lv, category);
    }
    lvNumberNext_ = M + 1;
    lvNoOwner_ = addLv(lvNumberNext_++, "no-owner");
    // Roughly 3 % of the LVs get weight 40, 20 % weight 3 and the rest 1; partial_sum makes the
    // list cumulative, so weights 1, 40, 3 become 1, 41, 44.
    lvWeight_.resize(privateLvs_.size());
    for (std::size_t i = 0; i < privateLvs_.size(); ++i) {
      int r = static_cast<int>(rng_.below(1000));
      lvWeight_[i] = r < 30 ? 40.0 : r < 230 ? 3.0 : 1.0;
    }
    std::partial_sum(lvWeight_.begin(), lvWeight_.end(), lvWeight_.begin());
  }

  int weightedPrivateLv() {
    // x lies in [0, total). With cumulative weights 1, 41, 44 and x = 20, upper_bound points at
    // 41, index 1; min keeps the index inside privateLvs_.
    double x = static_cast<double>(rng_.below(1000000)) / 1000000.0 * lvWeight_.back();
    auto it = std::upper_bound(lvWeight_.begin(), lvWeight_.end(), x);
    std::size_t i = std::min(static_cast<std::size_t>(it - lvWeight_.begin()), privateLvs_.size() - 1);
    return privateLvs_[i];
  }

  // Area range by land type; the building land type 13 gets the smallest.
  long areaFor(int drupoz) {
    switch (drupoz) {
      case 13: return rng_.range(60, 900);
      case 5: return rng_.range(150, 1800);
      case 2: return rng_.range(800, 65000);
      case 7: return rng_.range(500, 30000);
      case 10: return rng_.range(2000, 120000);
      case 11: return rng_.range(100, 25000);
      case 14: return rng_.range(30, 6000);
      default: return rng_.range(200, 9000);
    }
  }

  // `code`, or when the parcel has a part of that code already, the next
  // code of the territory's pool that it has none of: a parcel has one
  // soil-quality part per code (two parts of one code and one area would be
  // one row of the exchange file written twice).
  std::string freeBpejCode(const Parcel& p, const std::string& code) const {
    auto held = [&](const std::string& c) {
      return std::any_of(p.bpej.begin(), p.bpej.end(), [&](const Bpej& b) { return b.code == c; });
    };
    // The index of code in the pool, or the pool size when the code is absent, which the modulo
    // below wraps to 0.
    const auto at = static_cast<std::size_t>(std::find(bpejPool_.begin(), bpejPool_.end(), code) - bpejPool_.begin());
    for (std::size_t k = 0; k < bpejPool_.size(); ++k) {
      // The first candidate is code itself, then the pool entries after it, wrapping. With pool A,
      // B, C, code B and a parcel holding B, C is returned. When every code is held, code comes
      // back unchanged.
      const std::string& c = k == 0 ? code : bpejPool_[(at + k) % bpejPool_.size()];
      if (!held(c)) return c;
    }
    return code;
  }

  void addBpej(Parcel& p) {
    // One, two or three parts, each of a code the parcel does not hold yet.
    int parts = rng_.chance(600) ? 1 : rng_.chance(750) ? 2 : 3;
    long left = p.area;
    for (int i = 0; i < parts; ++i) {
      Bpej b;
      b.code = freeBpejCode(p, bpejPool_[rng_.below(bpejPool_.size())]);
      // Every part but the last takes a share drawn with range(20, 60) percent of what is left, at
      // least 1; the last takes the rest. Area 1000 in two parts at 40 % gives 400 and 600.
      b.area = i + 1 == parts ? left : std::max(1L, left * rng_.range(20, 60) / 100);
      left -= b.area;
      if (b.area <= 0) break;
      p.bpej.push_back(b);
      if (left <= 0) break;
    }
  }

  // Picks land type and use by kind of LV: municipal, state, regional, forest, or private.
  void landType(Parcel& p, int lv) {
    int r = static_cast<int>(rng_.below(1000));
    if (lv == lvMunicipality_) {
      if (r < 600) { p.drupoz = 14; static const int z[] = {17, 16, 19, 20, 21, 23, 26, 27, 18}; p.zpvypa = z[rng_.below(9)]; }
      else if (r < 700) { p.drupoz = 11; static const int z[] = {6, 7, 8}; p.zpvypa = z[rng_.below(3)]; }
      else if (r < 800) p.drupoz = 5;
      else if (r < 900) p.drupoz = 2;
      else p.drupoz = 7;
    } else if (lv == lvState_) {
      p.drupoz = r < 500 ? 2 : r < 800 ? 7 : 11;
      if (p.drupoz == 11) p.zpvypa = 7;
    } else if (lv == lvRegion_) {
      p.drupoz = 14;
      p.zpvypa = 16;
    } else if (lv == lvForest_) {
      p.drupoz = 10;
      if (r < 100) p.zpvypa = 4;
    } else {
      if (r < 350) p.drupoz = 2;
      else if (r < 570) p.drupoz = 7;
      else if (r < 720) p.drupoz = 5;
      else if (r < 760) p.drupoz = 6;
      else if (r < 860) p.drupoz = 10;
      else if (r < 960) { p.drupoz = 14; static const int z[] = {23, 26, 27, 30, 17, 29}; p.zpvypa = z[rng_.below(6)]; }
      else if (r < 980) p.drupoz = 3;
      else { p.drupoz = 11; p.zpvypa = 6; }
    }
  }

  // A parcel takes its creation date and proceeding from its LV; without an LV the date is random,
  // and a missing proceeding replaces a zero one.
  Parcel newParcel(int lv) {
    Parcel p;
    p.id = T_.nextId(kPAR);
    p.lv = lv;
    p.maplis = 0;
    p.created = lv >= 0 ? T_.lvs[static_cast<std::size_t>(lv)].created : randomDate(rng_, 1993, 2020);
    p.rizeni = lv >= 0 ? T_.lvs[static_cast<std::size_t>(lv)].rizeni : 0;
    if (!p.rizeni) p.rizeni = missingProceeding();
    return p;
  }

  void parcels() {
    // 100 parcels give 22 building parcels, 12 of the simplified register and 66 land parcels.
    int nB = P_ * 22 / 100, nZ = P_ * 12 / 100, nL = P_ - nB - nZ;
    // One unit house per 400 parcels, at least one, none in the bare territory.
    int unitBuildings = bare_ ? 0 : std::max(1, P_ / 400);
    // building parcels
    int stem = 1, made = 0, rr = 0;
    std::vector<int> order(privateLvs_);
    // A Fisher-Yates shuffle; building parcels then go round-robin over the shuffled private LVs.
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng_.below(i)]);
    while (made < nB) {
      // Now and then a stem gets two parcels numbered /1 and /2.
      int subs = rng_.chance(100) ? 2 : 0;
      for (int s = 0; s < std::max(1, subs) && made < nB; ++s, ++made) {
        int lv;
        if (made < unitBuildings) {
          lv = addLv(lvNumberNext_++, "units-house");
          own(lv, sh_.companies[3], 1, 1, "30", -1, -1);
          houseLvs_.push_back(lv);
        } else if (rng_.chance(40)) {
          lv = lvMunicipality_;
        } else {
          lv = order[static_cast<std::size_t>(rr++) % order.size()];
        }
        Parcel p = newParcel(lv);
        p.numbering = 1;
        p.stem = stem;
        p.sub = subs ? s + 1 : 0;
        p.drupoz = 13;
        // Unit-house parcels never get use 13, which buildings() skips, so they stay first among
        // its building parcels.
        p.zpvypa = rng_.chance(40) && made >= unitBuildings ? 13 : 0;
        p.area = areaFor(13);
        T_.parcels.push_back(p);
      }
      ++stem;
    }
    // KN land parcels
    stem = 1;
    made = 0;
    int noOwnerLeft = 2;
    while (made < nL) {
      int subs = rng_.chance(400) ? 0 : rng_.range(2, 5);
      for (int s = 0; s < std::max(1, subs) && made < nL; ++s, ++made) {
        int lv;
        int r = static_cast<int>(rng_.below(1000));
        // The first two land parcels after the first six go to the LV without owner.
        if (noOwnerLeft > 0 && made > 5) { lv = lvNoOwner_; --noOwnerLeft; }
        else if (r < 450) lv = lvMunicipality_;
        else if (r < 500) lv = lvState_;
        else if (r < 530) lv = lvRegion_;
        else if (r < 580) lv = lvForest_;
        else lv = weightedPrivateLv();
        Parcel p = newParcel(lv);
        p.numbering = 2;
        p.stem = stem;
        p.sub = subs ? s + 1 : 0;
        landType(p, lv);
        p.area = areaFor(p.drupoz);
        if (p.drupoz == 2 || p.drupoz == 3 || p.drupoz == 5 || p.drupoz == 6 || p.drupoz == 7) addBpej(p);
        T_.parcels.push_back(p);
      }
      ++stem;
    }
    // parcels of the simplified register (EN, PK, PP and JK)
    int knCount = static_cast<int>(T_.parcels.size());
    made = 0;
    stem = 1;
    int withoutLv = 2;
    while (made < nZ) {
      int r = static_cast<int>(rng_.below(1000));
      // Source 3, 4 or 6; the top of the range also marks a parcel from another territory, which
      // kindCode turns into source 8.
      int source = r < 400 ? 3 : r < 850 ? 4 : 6;
      bool jk = r >= 950;
      int numbering = rng_.chance(150) ? 1 : 2;
      int parts = rng_.chance(150) ? 2 : 0;
      int sub = rng_.chance(300) ? rng_.range(1, 12) : 0;
      for (int k = 0; k < std::max(1, parts) && made < nZ; ++k, ++made) {
        int lv;
        // Two parcels after the first four have no LV at all.
        if (withoutLv > 0 && made > 3) { lv = -1; --withoutLv; }
        else if (rng_.chance(100)) lv = lvMunicipality_;
        else if (rng_.chance(50)) lv = lvState_;
        else lv = weightedPrivateLv();
        Parcel p = newParcel(lv);
        p.pze = true;
        p.source = source;
        p.numbering = numbering;
        // The original territory is the next one, wrapping to the first.
        if (jk) p.originalKu = geo_.kus[static_cast<std::size_t>((T_.index + 1) % nT_)].code;
        p.stem = stem;
        p.sub = sub;
        p.part = parts ? k + 1 : 0;
        p.area = areaFor(2);
        p.maplis = 1;
        // pkn is an index into T_.parcels; the loop below pins every parcel so named.
        if (rng_.chance(500)) p.pkn = static_cast<int>(rng_.below(static_cast<std::uint64_t>(knCount)));
        if (rng_.chance(300)) addBpej(p);
        T_.parcels.push_back(p);
      }
      // Stems of this register advance by one to three, leaving gaps.
      stem += rng_.range(1, 3);
    }
    for (auto& p : T_.parcels)
      if (p.pkn >= 0) T_.parcels[static_cast<std::size_t>(p.pkn)].pinned = true;
    // a proceeding confirming a survey plan, whose document names the parcels
    int pgp = newProceeding("PGP", randomDate(rng_, 2010, 2023));
    int gp = newDocument(pgp, 233, {"256"}, T_.proceedings[static_cast<std::size_t>(pgp)].date);
    // Links the survey plan to its proceeding even when newDocument detached it.
    T_.documents[static_cast<std::size_t>(gp)].proceeding = pgp;
    T_.documents[static_cast<std::size_t>(gp)].missingProceeding = 0;
    // Four random parcels get the plan's document and are pinned; a parcel may be drawn twice.
    for (int k = 0; k < 4; ++k) {
      int i = static_cast<int>(rng_.below(T_.parcels.size()));
      T_.parcelDocs.push_back({i, gp, T_.nextId(kRL)});
      T_.parcels[static_cast<std::size_t>(i)].pinned = true;
    }
  }

  // Adds a building on the given parcel indexes and returns its index. Each parcel points back to
  // it; only the first is the identifying parcel.
  int addBuilding(std::vector<int> parcelIdx, int typbud, int zpvybu, int lv) {
    Building b;
    b.id = T_.nextId(kBUD);
    b.typbud = typbud;
    // House and registration numbers count separately; other types get 0.
    b.number = typbud == 1 ? ++cp_ : typbud == 2 ? ++ce_ : 0;
    b.zpvybu = zpvybu;
    b.lv = lv;
    b.parcels = std::move(parcelIdx);
    // The building takes the proceeding and creation date of its first parcel.
    const Parcel& first = T_.parcels[static_cast<std::size_t>(b.parcels.front())];
    b.rizeni = first.rizeni;
    b.created = first.created;
    T_.buildings.push_back(b);
    int bi = static_cast<int>(T_.buildings.size()) - 1;
    bool firstParcel = true;
    for (int pi : T_.buildings.back().parcels) {
      Parcel& p = T_.parcels[static_cast<std::size_t>(pi)];
      p.building = bi;
      p.identBud = firstParcel;
      firstParcel = false;
    }
    return bi;
  }

  void buildings() {
    if (bare_) return;  // its building parcels stand empty
    // The same count as in parcels(), so the first unitBuildings entries of bp are the unit-house
    // parcels.
    int unitBuildings = std::max(1, P_ / 400);
    std::vector<int> bp;
    for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i) {
      const Parcel& p = T_.parcels[static_cast<std::size_t>(i)];
      // Land-register building parcels whose use is not 13.
      if (!p.pze && p.drupoz == 13 && p.zpvypa != 13) bp.push_back(i);
    }
    bool twoLvDone = false, ownLvDone = false;
    for (std::size_t k = 0; k < bp.size(); ++k) {
      int i = bp[k];
      Parcel& p = T_.parcels[static_cast<std::size_t>(i)];
      // A parcel already built on as the second parcel of an earlier building is skipped.
      if (p.building >= 0) continue;
      if (static_cast<int>(k) < unitBuildings) {
        int b = addBuilding({i}, 1, 6, p.lv);
        T_.buildings[static_cast<std::size_t>(b)].hasUnits = true;
        continue;
      }
      // Some building parcels stay without a building.
      if (rng_.chance(80) && static_cast<int>(k) >= unitBuildings) continue;  // a building parcel without building
      int r = static_cast<int>(rng_.below(1000));
      int typbud = r < 700 ? 1 : r < 800 ? 2 : 3;
      static const int zp1[] = {7, 7, 7, 3, 2, 15};
      static const int zp3[] = {18, 13, 19, 12};
      int zpvybu = typbud == 1 ? zp1[rng_.below(6)] : typbud == 2 ? 8 : zp3[rng_.below(4)];
      std::vector<int> on{i};
      // The first eligible pair always forms a two-parcel building, later ones by chance; the next
      // parcel must be free and not a unit-house parcel.
      bool two = (!twoLvDone || rng_.chance(30)) && k + 1 < bp.size() && T_.parcels[static_cast<std::size_t>(bp[k + 1])].building < 0 &&
                 static_cast<int>(k + 1) >= unitBuildings;
      if (two) {
        on.push_back(bp[k + 1]);
        if (!twoLvDone) {
          // a building standing on two parcels of different LVs
          Parcel& q = T_.parcels[static_cast<std::size_t>(bp[k + 1])];
          // The second parcel moves to privateLvs_[1] or [0], whichever differs from the first
          // parcel's LV.
          if (q.lv == p.lv) q.lv = p.lv == privateLvs_[0] ? privateLvs_[1] : privateLvs_[0];
          twoLvDone = true;
        }
      }
      int lv = p.lv;
      // The first building always gets its own LV, later ones by chance.
      bool ownLv = rng_.chance(25) || !ownLvDone;
      ownLvDone = true;
      if (ownLv) {
        // a building on its own LV, not part of the land it stands on
        lv = privateLvs_[rng_.below(privateLvs_.size())];
        // When the draw hits the parcel's own LV, privateLvs_[3] or [4] is used.
        if (lv == p.lv) lv = lv == privateLvs_[3] ? privateLvs_[4] : privateLvs_[3];
      }
      int b = addBuilding(on, typbud, zpvybu, lv);
      // A building is part of the land unless it was given its own LV differing from the parcel's.
      T_.buildings[static_cast<std::size_t>(b)].partOfLand = !ownLv || lv == p.lv;
    }
  }

  // For each building with units, units whose shares are area over total area, each on an LV of
  // units with owners from fillOwners.
  void units() {
    for (int b = 0; b < static_cast<int>(T_.buildings.size()); ++b) {
      Building& bu = T_.buildings[static_cast<std::size_t>(b)];
      if (!bu.hasUnits) continue;
      // Four to twelve units as range draws them, plus eight from 2000 parcels up.
      int k = rng_.range(4, 12) + (P_ >= 2000 ? 8 : 0);
      std::vector<long> area;
      for (int i = 0; i < k; ++i) area.push_back(rng_.range(3500, 12000));
      long total = std::accumulate(area.begin(), area.end(), 0L);
      int lv = -1;
      for (int n = 1; n <= k; ++n) {
        // The first unit always opens an LV; later units mostly open one, otherwise share the
        // previous unit's LV.
        if (lv < 0 || !rng_.chance(200)) {
          lv = addLv(lvNumberNext_++, "units-only");
          fillOwners(lv, rng_.chance(500) ? 0 : 1);
        }
        Unit u;
        u.id = T_.nextId(kJED);
        u.building = b;
        u.number = n;
        u.typjed = rng_.chance(600) ? 3 : 4;
        int r = static_cast<int>(rng_.below(1000));
        u.zpvyje = r < 850 ? 1 : r < 950 ? 3 : 5;
        u.lv = lv;
        // Areas 4000 and 6000 give shares 4000/10000 and 6000/10000.
        u.shareNum = area[static_cast<std::size_t>(n - 1)];
        u.shareDen = total;
        u.rizeni = T_.lvs[static_cast<std::size_t>(lv)].rizeni;
        // A unit on an LV without proceeding names a missing one.
        if (!u.rizeni) u.rizeni = missingProceeding();
        u.created = T_.lvs[static_cast<std::size_t>(lv)].created;
        T_.units.push_back(u);
      }
    }
  }

  void protections() {
    // Even territories lie in a park area: code 2 on some parcels.
    bool park = T_.index % 2 == 0;
    for (auto& p : T_.parcels) {
      if (park && rng_.chance(500)) p.protections.push_back(2);
      if (p.drupoz == 10) p.protections.push_back(26);
      if (realMix_) {
        // Real territories lie in protected areas: one to three codes a parcel.
        static const int codes[] = {34, 35, 9, 14, 39};
        const int n = rng_.range(1, 3);
        for (int k = 0; k < n; ++k) {
          const int c = codes[rng_.below(5)];
          if (std::find(p.protections.begin(), p.protections.end(), c) == p.protections.end()) p.protections.push_back(c);
        }
      }
    }
    // A parcel whose protection codes come in falling order.
    for (auto& p : T_.parcels)
      if (p.drupoz == 10) {
        // Forest parcels already hold 26, so appending 2 gives the falling 26, 2 on the first
        // forest parcel that lacks 2.
        if (std::find(p.protections.begin(), p.protections.end(), 2) == p.protections.end()) p.protections.push_back(2);
        break;
      }
    for (auto& b : T_.buildings) {
      // The first house with a house number and no units gets code 18, as does its first parcel.
      if (!b.hasUnits && b.typbud == 1 && b.protections.empty()) {
        b.protections.push_back(18);
        T_.parcels[static_cast<std::size_t>(b.parcels.front())].protections.push_back(18);
        break;
      }
    }
  }

  // --- rights -------------------------------------------------------------

  std::vector<int> liveParcels(bool landOnly, bool privateOnly) const {
    // Indexes of parcels that are not deleted and have an LV. landOnly leaves out the simplified
    // register and building land; privateOnly keeps only LVs with empty flags.
    std::vector<int> r;
    for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i) {
      const Parcel& p = T_.parcels[static_cast<std::size_t>(i)];
      if (p.deleted || p.lv < 0) continue;
      if (landOnly && (p.pze || p.drupoz == 13)) continue;
      if (privateOnly && !T_.lvs[static_cast<std::size_t>(p.lv)].flags.empty()) continue;
      r.push_back(i);
    }
    return r;
  }

  // The subject of the first live ownership row of the LV, or 0 when it has none.
  std::uint64_t ownerOfLv(int lv) const {
    for (const auto& o : T_.ownerships)
      if (!o.deleted && o.lv == lv) return o.subject;
    return 0;
  }

  // Returns a reference to the stored right. With a proceeding, its subject type from tprOf joins
  // the proceeding's type list once.
  Right& addRight(const std::string& typrav, int proceeding, int document, const Date& d) {
    Right r;
    r.id = T_.nextId(kJPV);
    r.typrav = typrav;
    r.rizeni = proceeding >= 0 ? procId(proceeding) : missingProceeding();
    r.created = d;
    if (document >= 0) r.docs.push_back({document, 0, T_.nextId(kRL)});
    if (proceeding >= 0) {
      auto& pt = T_.proceedings[static_cast<std::size_t>(proceeding)].prerizTypes;
      // Without a proceeding the right names a missing one and its type list goes untouched.
      int tpr = tprOf(typrav);
      if (std::find(pt.begin(), pt.end(), tpr) == pt.end()) pt.push_back(tpr);
    }
    T_.rights.push_back(r);
    return T_.rights.back();
  }

  std::string parcelText(int pi) const {
    return "parc. č. " + T_.parcels[static_cast<std::size_t>(pi)].designation();
  }

  // A long text naming every listed parcel, used where a text must be continued over several rows.
  std::string longText(const std::string& head, const std::vector<int>& parcels) const {
    std::string t = head + " v rozsahu geometrického plánu č. 1234-567/2019; oprávnění: vstup a vjezd na pozemky "
                           "za účelem zřízení, provozu, údržby, oprav a obnovy zařízení distribuční soustavy; "
                           "\"bezúplatně\" a na dobu neurčitou, dotčené pozemky:";
    for (int pi : parcels) t += " " + parcelText(pi) + ",";
    t += " vše v katastrálním území " + T_.ku->name + ". Účinky vkladu ke dni podání návrhu; "
         "ujednání o zákazu zcizení se nesjednává; povinný strpí umístění a provozování kabelového vedení "
         "NN a VN včetně ochranného pásma dle zákona č. 458/2000 Sb., energetický zákon, ve znění pozdějších předpisů.";
    return t;
  }

  void rights() {
    // c scales the counts: 100 parcels give 1, 1000 give 10.
    int c = std::max(1, P_ / 100);
    std::vector<int> land = liveParcels(true, true);
    std::vector<int> anyPar = liveParcels(false, false);
    std::vector<int> privatePar = liveParcels(false, true);
    // Fallbacks for territories with few private or plain land parcels.
    if (privatePar.empty()) privatePar = anyPar;
    if (land.size() < 4) land = anyPar;
    auto rp = [&](const std::vector<int>& v) { return v[rng_.below(v.size())]; };
    // Pinned parcels are left out of the version-2 changes, so parcels that rights name keep their
    // identity.
    auto pinned = [&](int pi) { T_.parcels[static_cast<std::size_t>(pi)].pinned = true; return pi; };
    auto group = [&](const char* type, int typlis, std::vector<std::string> dul) {
      Date d = randomDate(rng_, 1996, 2023);
      int p = newProceeding(type, d);
      int doc = newDocument(p, typlis, std::move(dul), d);
      return std::make_pair(p, doc);
    };
    // easements between parcels (B1 of the entitled LV, C of the burdened one)
    for (int i = 0; i < 5 * c; ++i) {
      auto [p, doc] = group("V", 124, {"152"});
      const char* type = kRights36[rng_.below(kRights36.size())];
      Right& r = addRight(type, p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.kPar = pinned(rp(land));
      r.proPar = pinned(rp(land));
      // The first easement gets both sides on one LV when another land parcel of that LV exists.
      if (i == 0) {
        // both sides on one LV
        for (int q : land)
          if (q != r.kPar && T_.parcels[static_cast<std::size_t>(q)].lv == T_.parcels[static_cast<std::size_t>(r.kPar)].lv) {
            r.proPar = pinned(q);
            break;
          }
      }
      // The second easement gets a second document of its own proceeding.
      if (i == 1) r.docs.push_back({group("V", 127, {"152"}).second, 0, T_.nextId(kRL)});  // a second document
      // The third easement is re-typed to 91 after its proceeding already got the subject type of
      // its first type.
      if (i == 2) r.typrav = "91";
      r.text = typeName(r.typrav) + " pro " + parcelText(r.proPar);
    }
    // easement for a building
    {
      auto [p, doc] = group("V", 124, {"152"});
      Right& r = addRight("44", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      // Stays at -1 when no building has an LV, as in the bare territory.
      for (const auto& b : T_.buildings)
        if (b.lv >= 0) { r.proBud = static_cast<int>(&b - T_.buildings.data()); break; }
      r.kPar = pinned(rp(land));
      r.text = "Věcné břemeno spoluužívání studny";
    }
    // easements for persons
    for (int i = 0; i < 3 * c; ++i) {
      auto [p, doc] = group("V", 124, {"152"});
      Right& r = addRight(kRightsPerson[rng_.below(kRightsPerson.size())], p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.proSubj = localPerson(rng_.chance(500));
      // The first easement burdens unit 0 and the second a building, when these exist; others
      // burden a land parcel.
      if (i == 0 && !T_.units.empty()) r.kJed = 0;
      else if (i == 1 && !T_.buildings.empty()) r.kBud = static_cast<int>(rng_.below(T_.buildings.size()));
      else r.kPar = pinned(rp(land));
      r.text = typeName(r.typrav) + "; bezúplatně, doživotně";
    }
    // an easement burdening the share of one co-owner
    for (const auto& o : T_.ownerships) {
      // The first live fractional share of a private LV that holds a parcel; the right burdens
      // that subject's share.
      if (o.deleted || o.den < 2 || !T_.lvs[static_cast<std::size_t>(o.lv)].flags.empty()) continue;
      int on = -1;
      for (int q = 0; q < static_cast<int>(T_.parcels.size()) && on < 0; ++q)
        if (T_.parcels[static_cast<std::size_t>(q)].lv == o.lv) on = q;
      if (on < 0) continue;
      auto [p, doc] = group("V", 124, {"152"});
      Right& r = addRight("108", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.proSubj = localPerson(false);
      r.kSubj = o.subject;
      r.kPar = pinned(on);
      r.text = typeName("108") + " ve výši " + std::to_string(o.num) + "/" + std::to_string(o.den);
      break;
    }
    // utility lines of the later type codes, some texts long enough to be continued
    for (int g = 0; g < std::max(1, c); ++g) {
      auto [p, doc] = group("V", 124, {"152"});
      std::uint64_t who = sh_.utilities[rng_.below(sh_.utilities.size())];
      std::vector<int> on;
      for (int k = 0; k < 3; ++k) on.push_back(pinned(rp(anyPar)));
      for (std::size_t k = 0; k < on.size(); ++k) {
        const char* type = k == 0 ? "107" : k == 1 ? "141" : "142";
        Right& r = addRight(type, p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
        r.proSubj = who;
        r.kPar = on[k];
        // Only the first right of the first group gets the long text.
        r.text = g == 0 && k == 0 ? longText("Věcné břemeno zřizování a provozování vedení", on)
                                  : std::string("Věcné břemeno zřizování a provozování vedení; ") + parcelText(on[k]);
      }
    }
    // mortgages
    for (int i = 0; i < 3 * c; ++i) {
      auto [p, doc] = group("V", 124, {"251"});
      std::uint64_t bank = sh_.banks[rng_.below(sh_.banks.size())];
      std::string claim = "Pohledávka ve výši " + num(rng_.range(2, 90) * 50000) + ",- Kč s příslušenstvím";
      // The first mortgage burdens the last unit when there are units; the others burden up to
      // three parcels of one private LV.
      if (i == 0 && !T_.units.empty()) {
        Right& r = addRight("32", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
        r.proSubj = bank;
        r.kJed = static_cast<int>(T_.units.size()) - 1;
        r.claim = claim;
        r.text = "Zástavní právo smluvní";
        continue;
      }
      int pi = rp(privatePar);
      int lv = T_.parcels[static_cast<std::size_t>(pi)].lv;
      int n = 0;
      for (int q = 0; q < static_cast<int>(T_.parcels.size()) && n < 3; ++q) {
        if (T_.parcels[static_cast<std::size_t>(q)].lv != lv) continue;
        Right& r = addRight("32", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
        r.proSubj = bank;
        r.kPar = pinned(q);
        r.claim = claim;
        r.text = "Zástavní právo smluvní";
        ++n;
      }
    }
    for (int i = 0; i < c; ++i) {
      auto [p, doc] = group("Z", 132, {"250"});
      // Court liens (34) and enforcement liens (163) alternate.
      Right& r = addRight(i % 2 ? "163" : "34", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.proSubj = sh_.creditors[rng_.below(sh_.creditors.size())];
      r.kPar = pinned(rp(anyPar));
      r.claim = "Pohledávka ve výši " + num(rng_.range(1, 200) * 1000) + ",- Kč";
      r.text = i % 2 ? "Zástavní právo exekutorské podle § 69a exekučního řádu" : "Zástavní právo soudcovské";
    }
    // pre-emption rights
    for (int i = 0; i < c + 1; ++i) {
      auto [p, doc] = group("V", 124, {"251"});
      // The first pre-emption right is the municipality's (140); the others go to local persons
      // (54).
      Right& r = addRight(i == 0 ? "140" : "54", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.proSubj = i == 0 ? sh_.municipalities[static_cast<std::size_t>(T_.ku->obec)] : localPerson(true);
      r.kPar = pinned(rp(land));
      r.text = "Předkupní právo jako právo věcné";
    }
    // notes of section D; enforcement and insolvency name only the person
    for (int i = 0; i < c + 1; ++i) {
      std::uint64_t debtor = ownerOfLv(privateLvs_[rng_.below(privateLvs_.size())]);
      // An LV without live ownership gives no debtor, and that note is skipped.
      if (!debtor) continue;
      static const char* types[] = {"104", "145", "170"};
      const char* type = types[i % 3];
      // Only "145" has '4' as its second character, so it gets document type 196 and the others
      // 99.
      auto [p, doc] = group("Z", type[1] == '4' ? 196 : 99, {"250"});
      Right& r = addRight(type, p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.kSubj = debtor;
      r.text = typeName(type);
      // The first note also gets an order to sell, naming both the debtor and a parcel.
      if (i == 0) {
        Right& r2 = addRight("105", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
        r2.kSubj = debtor;
        r2.kPar = pinned(rp(anyPar));
        r2.text = "Exekuční příkaz k prodeji nemovitosti";
      }
    }
    {
      auto [p, doc] = group("Z", 118, {"169"});
      Right& r = addRight("162", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
      r.kPar = pinned(rp(land));
      r.text = "Upozornění na spornou hranici mezi pozemky";
      // The second note has no proceeding or document of its own and names a missing proceeding.
      Right& r2 = addRight("158", -1, -1, r.created);
      r2.kPar = pinned(rp(land));
      r2.text = "Upozornění na související údaje katastru nemovitostí";
    }
    // Each unit house's LV gets a note of type 192 per building with units on it, with telLv
    // naming that LV.
    for (int lv : houseLvs_) {
      auto [p, doc] = group("Z", 215, {"169"});
      for (int b = 0; b < static_cast<int>(T_.buildings.size()); ++b)
        if (T_.buildings[static_cast<std::size_t>(b)].lv == lv && T_.buildings[static_cast<std::size_t>(b)].hasUnits) {
          Right& r = addRight("192", p, doc, T_.proceedings[static_cast<std::size_t>(p)].date);
          r.kBud = b;
          r.telLv = lv;
          r.text = "Vznik společenství vlastníků prokázán";
        }
    }
  }

  // Earlier sales and inheritances of the LVs: a proceeding and a document
  // each, linked to the LV's parcels.
  void olderDocuments() {
    // Each private LV holding parcels gets one to three earlier proceedings, each with a document
    // linked to up to eight of its parcels.
    std::vector<std::vector<int>> parcelsOfLv(T_.lvs.size());
    for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i)
      if (T_.parcels[static_cast<std::size_t>(i)].lv >= 0)
        parcelsOfLv[static_cast<std::size_t>(T_.parcels[static_cast<std::size_t>(i)].lv)].push_back(i);
    for (int lv : privateLvs_) {
      const auto& on = parcelsOfLv[static_cast<std::size_t>(lv)];
      if (on.empty()) continue;
      const int n = rng_.range(1, 3);
      for (int k = 0; k < n; ++k) {
        const bool inheritance = rng_.chance(300);
        const Date d = randomDate(rng_, 1993, 2015);
        const int p = newProceeding(inheritance ? "Z" : "V", d);
        const int doc = inheritance ? newDocument(p, 132, {"601"}, d) : newDocument(p, 124, {"131"}, d);
        for (std::size_t j = 0; j < on.size() && j < 8; ++j) T_.parcelDocs.push_back({on[j], doc, T_.nextId(kRL)});
      }
    }
  }

  void proceedingsExtras() {
    if (T_.proceedings.empty()) return;
    if (nT_ > 1) {
      // The next territory's code, wrapping; a single territory gets no other codes.
      int other = geo_.kus[static_cast<std::size_t>((T_.index + 1) % nT_)].code;
      for (auto& p : T_.proceedings)
        if (rng_.chance(50)) p.extraKus.push_back(other);
      // rows of two territories (a row given twice would be one row doubled)
      T_.proceedings.front().extraKus = {other};
    }
    // Proceedings without any RIZKU row, as real exports have many.
    for (std::size_t i = 1; i < T_.proceedings.size(); ++i)
      if (T_.proceedings[i].extraKus.empty() && rng_.chance(realMix_ ? 50 : 80)) T_.proceedings[i].withoutRizku = true;
    // The last proceeding always carries this note, overwriting any drawn one.
    Proceeding& last = T_.proceedings.back();
    last.note = "Oprava pro konverzi položek SPI";
  }

  void objects() {
    // each proceeding of the file marks what it touched
    std::vector<std::vector<int>> parcelsOfLv(T_.lvs.size());
    for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i)
      if (T_.parcels[static_cast<std::size_t>(i)].lv >= 0)
        parcelsOfLv[static_cast<std::size_t>(T_.parcels[static_cast<std::size_t>(i)].lv)].push_back(i);
    // Only this territory's proceedings are indexed, so mark() drops missing proceeding IDs.
    std::map<std::uint64_t, int> procIndex;
    for (int i = 0; i < static_cast<int>(T_.proceedings.size()); ++i) procIndex[T_.proceedings[static_cast<std::size_t>(i)].id] = i;
    auto mark = [&](std::uint64_t rizeni, int par, int bud, int jed) {
      auto it = procIndex.find(rizeni);
      if (it == procIndex.end()) return;
      ObjectOfProceeding o;
      o.id = T_.nextId(kOBJRIZ);
      o.proceeding = it->second;
      o.par = par;
      o.bud = bud;
      o.jed = jed;
      o.sealed = T_.proceedings[static_cast<std::size_t>(it->second)].date;
      T_.objects.push_back(o);
      if (par >= 0) T_.parcels[static_cast<std::size_t>(par)].pinned = true;
    };
    for (int lv = 0; lv < static_cast<int>(T_.lvs.size()); ++lv) {
      const auto& ps = parcelsOfLv[static_cast<std::size_t>(lv)];
      // Up to four parcels per LV, marked for the LV's proceeding.
      for (std::size_t k = 0; k < ps.size() && k < 4; ++k) mark(T_.lvs[static_cast<std::size_t>(lv)].rizeni, ps[k], -1, -1);
    }
    // Every fifth building and every third unit.
    for (int b = 0; b < static_cast<int>(T_.buildings.size()); b += 5) mark(T_.buildings[static_cast<std::size_t>(b)].rizeni, -1, b, -1);
    for (int u = 0; u < static_cast<int>(T_.units.size()); u += 3) mark(T_.units[static_cast<std::size_t>(u)].rizeni, -1, -1, u);
    for (const auto& r : T_.rights)
      if (r.kPar >= 0) mark(r.rizeni, r.kPar, -1, -1);
    for (const auto& pd : T_.parcelDocs) {
      int pr = T_.documents[static_cast<std::size_t>(pd.listin)].proceeding;
      // Documents detached to a missing proceeding mark nothing.
      if (pr >= 0) mark(T_.proceedings[static_cast<std::size_t>(pr)].id, pd.parcel, -1, -1);
    }
    // a parcel without LV named by a proceeding, and proceedings still open
    for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i)
      if (T_.parcels[static_cast<std::size_t>(i)].lv < 0 && !T_.proceedings.empty()) {
        // The first parcel without LV is marked for the first proceeding.
        mark(T_.proceedings.front().id, i, -1, -1);
        break;
      }
    if (!T_.objects.empty()) {
      // The first and last objects stay open, and the last one's proceeding is sealed.
      T_.objects.back().open = true;
      T_.objects.front().open = true;
      T_.proceedings[static_cast<std::size_t>(T_.objects.back().proceeding)].state = "Zplombováno";
    }
  }

  // Proceedings without RIZKU rows that only the record they created names:
  // a parcel (not its protections or BPEJ parts), a BPEJ part, a unit (about
  // one of each per 150 parcels).
  void namedOnce() {
    // 600 parcels give 4 of each; fewer than 300 give 1.
    const int n = std::max(1, P_ / 150);
    auto proceeding = [&](const Date& d) {
      const int p = newProceeding("Z", d);
      T_.proceedings[static_cast<std::size_t>(p)].withoutRizku = true;
      return T_.proceedings[static_cast<std::size_t>(p)].id;
    };
    std::vector<Parcel*> live, withParts;
    for (auto& p : T_.parcels)
      if (!p.deleted) {
        live.push_back(&p);
        if (!p.bpej.empty()) withParts.push_back(&p);
      }
    for (int k = 0; k < n && !live.empty(); ++k) {
      Parcel& p = *live[rng_.below(live.size())];
      p.ownRizeni = proceeding(p.created);
    }
    for (int k = 0; k < n && !withParts.empty(); ++k) {
      Parcel& p = *withParts[rng_.below(withParts.size())];
      p.bpej[rng_.below(p.bpej.size())].rizeni = proceeding(p.created);
    }
    // Not the first unit: a protection row names its proceeding.
    for (int k = 0; k < n && T_.units.size() > 1; ++k) {
      // Drawn from index 1 on, since the first unit is skipped.
      Unit& u = T_.units[1 + rng_.below(T_.units.size() - 1)];
      u.rizeni = proceeding(u.created);
    }
  }

  // Proceedings of objects of other territories, a third as many as the
  // territory's own: no RIZKU rows, a type of subject and one or two
  // participants each; the writer gives them their objects.
  void foreignProceedings() {
    // A third of the proceedings so far, rounded down: 10 give 3.
    const std::size_t n = T_.proceedings.size() / 3;
    for (std::size_t k = 0; k < n; ++k) {
      const int p = newProceeding(rng_.chance(500) ? "V" : "Z", randomDate(rng_, 1995, 2023));
      Proceeding& q = T_.proceedings[static_cast<std::size_t>(p)];
      q.withoutRizku = true;
      q.foreign = true;
      // Subject type 2 or 5, and one or two participants as range draws them.
      q.prerizTypes.push_back(rng_.chance(700) ? 2 : 5);
      q.participants = rng_.range(1, 2);
    }
  }

  // Notes of enforcement registered here against two owners of the pool
  // who own in another territory too: the partner of the couple of LV 1
  // who owns a share of his own in the next territory, and the owner of a
  // share of LV 2 who is a partner of the couple of the previous territory.
  // Each has a proceeding of its own with a RIZKU row of this territory
  // alone, as an export writes them, and a document.
  void notesAgainstOwnersElsewhere() {
    const int n = static_cast<int>(sh_.couples.size());
    // The current couple c and the previous territory's couple; the debtors are their second
    // partners.
    const int c = T_.index % n, prev = (T_.index + n - 1) % n;
    const std::pair<const char*, std::uint64_t> notes[] = {{"104", sh_.persons[static_cast<std::size_t>(2 * c + 1)]},
                                                           {"170", sh_.persons[static_cast<std::size_t>(2 * prev + 1)]}};
    for (const auto& [type, debtor] : notes) {
      const Date d = randomDate(rng_, 2008, 2023);
      const int p = newProceeding("Z", d);
      Right& r = addRight(type, p, newDocument(p, 99, {"250"}, d), d);
      r.kSubj = debtor;
      r.text = typeName(type);
    }
  }

  // --- version 2 ----------------------------------------------------------

  void note(const std::string& kind, const std::string& object, const std::string& detail) {
    // One tab-separated line per change: territory code, kind, object and detail, which main
    // prints after "change".
    T_.changes.push_back(num(T_.ku->code) + "\t" + kind + "\t" + object + "\t" + detail);
  }

  // Land parcels of private LVs free to change: not deleted, pinned, in the simplified register,
  // building land, built on or without LV.
  std::vector<int> freeLandParcelsOfPrivateLvs() const {
    std::vector<int> r;
    for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i) {
      const Parcel& p = T_.parcels[static_cast<std::size_t>(i)];
      if (p.deleted || p.pinned || p.pze || p.drupoz == 13 || p.building >= 0 || p.lv < 0) continue;
      if (!T_.lvs[static_cast<std::size_t>(p.lv)].flags.empty()) continue;
      r.push_back(i);
    }
    return r;
  }

  // Dates fall from April to December of 2024 or, on a chance, in January or February 2025; days
  // stop at 28 so every month has them.
  int changeProceeding(const std::string& type, int typlis, std::vector<std::string> dul, Date& d) {
    d = randomDate(rng_, 2024, 2024);
    d.m = rng_.range(4, 12);
    d.d = rng_.range(1, 28);
    if (rng_.chance(400)) { d.y = 2025; d.m = rng_.range(1, 2); }
    int p = newProceeding(type, d);
    int doc = newDocument(p, typlis, std::move(dul), d);
    // Version-2 documents always point to their proceeding.
    T_.documents[static_cast<std::size_t>(doc)].proceeding = p;
    T_.documents[static_cast<std::size_t>(doc)].missingProceeding = 0;
    return doc;
  }

  int procOfDoc(int doc) const { return T_.documents[static_cast<std::size_t>(doc)].proceeding; }

  // Marks a parcel as object of the document's proceeding, sealed on its date.
  void markNew(int doc, int par) {
    ObjectOfProceeding o;
    o.id = T_.nextId(kOBJRIZ);
    o.proceeding = procOfDoc(doc);
    o.par = par;
    o.sealed = T_.proceedings[static_cast<std::size_t>(o.proceeding)].date;
    T_.objects.push_back(o);
  }

  // One past the highest sub of that stem among land-register parcels of the same kind: subs 0 and
  // 2 under stem 7 give 3.
  int freeSub(int stem, bool building) const {
    int m = 0;
    for (const auto& p : T_.parcels)
      if (!p.pze && (p.drupoz == 13) == building && p.stem == stem) m = std::max(m, p.sub);
    return m + 1;
  }

  // A new record of the same parcel with a fresh ID, the document's proceeding and date, pinned,
  // without parts or a proceeding of its own.
  Parcel copyParcel(const Parcel& p, int doc) {
    Parcel q = p;
    q.id = T_.nextId(kPAR);
    q.bpej.clear();
    q.ownRizeni = 0;
    q.deleted = false;
    q.pinned = true;
    q.rizeni = T_.proceedings[static_cast<std::size_t>(procOfDoc(doc))].id;
    q.created = T_.proceedings[static_cast<std::size_t>(procOfDoc(doc))].date;
    return q;
  }

  // Private LVs, still open, with one live ownership row whose subject is local; shared pool
  // subjects are not found locally and drop out. personOnly keeps natural persons only.
  std::vector<int> singleOwnerLvs(bool personOnly) const {
    std::map<int, int> count;
    std::map<int, std::uint64_t> who;
    for (const auto& o : T_.ownerships)
      if (!o.deleted) { count[o.lv]++; who[o.lv] = o.subject; }
    std::vector<int> r;
    for (int lv : privateLvs_) {
      if (T_.lvs[static_cast<std::size_t>(lv)].deleted || count[lv] != 1) continue;
      const Subject* s = T_.findLocal(who[lv]);
      if (personOnly && (!s || s->type != SubjType::OFO)) continue;
      if (!s) continue;
      r.push_back(lv);
    }
    return r;
  }

  std::string lvText(int lv) const { return "LV " + num(T_.lvs[static_cast<std::size_t>(lv)].number); }

  // The LVs that the changes so far name ("LV 12"), as lvText writes them.
  std::set<std::string> touchedLvs() const {
    // Collects each "LV " and its digits from the change lines: "a,b from LV 7" yields "LV 7".
    std::set<std::string> touched;
    for (const std::string& c : T_.changes)
      for (std::size_t at = c.find("LV "); at != std::string::npos; at = c.find("LV ", at + 3))
        touched.insert(c.substr(at, c.find_first_not_of("0123456789", at + 3) - at));
    return touched;
  }
};

void Builder::changes(std::uint64_t seed) {
  // A stream distinct from version 1's, so the base content stays the same with or without version
  // 2.
  rng_ = Rng(mixSeed(seed ^ 0x2222222222222222ULL, static_cast<std::uint64_t>(T_.index) + 7));
  v2_ = true;
  // Sequences of all 23 blocks start at least at kSeqVersion2, so (id / 1000) % 1000000 tells new
  // IDs from version-1 ones.
  for (int b = 0; b < 23; ++b) T_.seq[b] = std::max(T_.seq[b], kSeqVersion2);
  // One round per 1500 parcels plus one: 3000 parcels give 3 rounds.
  int rounds = 1 + P_ / 1500;
  for (int round = 0; round < rounds; ++round) {
    Date d;
    // parcel split
    {
      auto fl = freeLandParcelsOfPrivateLvs();
      if (!fl.empty()) {
        int pi = fl[rng_.below(fl.size())];
        int doc = changeProceeding("V", 233, {"256"}, d);
        Parcel old = T_.parcels[static_cast<std::size_t>(pi)];
        T_.parcels[static_cast<std::size_t>(pi)].deleted = true;
        int s1 = freeSub(old.stem, false);
        Parcel a = copyParcel(old, doc), b = copyParcel(old, doc);
        a.sub = s1;
        b.sub = s1 + 1;
        // Area 900 splits into 300 and 600; area 2 into 1 and 1.
        a.area = std::max(1L, old.area / 3);
        b.area = old.area - a.area;
        if (!old.bpej.empty()) {
          a.bpej.push_back({old.bpej.front().code, a.area});
          b.bpej.push_back({old.bpej.back().code, b.area});
        }
        T_.parcels.push_back(a);
        T_.parcels.push_back(b);
        // Only the first new part is marked as object; the second gets a link to the plan's
        // document.
        markNew(doc, static_cast<int>(T_.parcels.size()) - 2);
        T_.parcelDocs.push_back({static_cast<int>(T_.parcels.size()) - 1, doc, T_.nextId(kRL)});
        note("parcel-split", old.designation(), a.designation() + "," + b.designation());
      }
    }
    // parcel merge: two land parcels of one LV
    {
      auto fl = freeLandParcelsOfPrivateLvs();
      std::map<int, std::vector<int>> byLv;
      // The map orders LVs by index, so the first private LV with two free parcels is merged.
      for (int pi : fl) byLv[T_.parcels[static_cast<std::size_t>(pi)].lv].push_back(pi);
      for (auto& [lv, v] : byLv) {
        if (v.size() < 2) continue;
        Parcel& keep = T_.parcels[static_cast<std::size_t>(v[0])];
        Parcel& gone = T_.parcels[static_cast<std::size_t>(v[1])];
        int doc = changeProceeding("V", 233, {"256"}, d);
        gone.deleted = true;
        keep.area += gone.area;
        for (const auto& b : gone.bpej) {  // a part of a code the kept parcel has grows by it
          const auto same = std::find_if(keep.bpej.begin(), keep.bpej.end(), [&](const Bpej& k) { return k.code == b.code; });
          if (same != keep.bpej.end()) same->area += b.area;
          else keep.bpej.push_back(b);
        }
        // Parts are dropped when the kept parcel had some and the gone one none.
        if (keep.bpej.empty() != gone.bpej.empty()) keep.bpej.clear();
        keep.pinned = true;
        markNew(doc, v[0]);
        note("parcel-merge", keep.designation(), gone.designation());
        break;
      }
    }
    // re-measured
    {
      auto fl = freeLandParcelsOfPrivateLvs();
      if (!fl.empty()) {
        Parcel& p = T_.parcels[static_cast<std::size_t>(fl[rng_.below(fl.size())])];
        long old = p.area;
        // The area moves by 1 to 50 up or down and never below 1.
        p.area = std::max(1L, p.area + (rng_.chance(500) ? 1 : -1) * rng_.range(1, 50));
        if (!p.bpej.empty()) {
          long sum = 0;
          for (std::size_t k = 0; k + 1 < p.bpej.size(); ++k) sum += p.bpej[k].area;
          // The last part absorbs the difference: parts 300 and 500 with new area 780 become 300
          // and 480; when nothing is left for it, a single part of the first code covers the area.
          if (p.area - sum > 0) p.bpej.back().area = p.area - sum;
          else p.bpej = {{p.bpej.front().code, p.area}};
        }
        p.pinned = true;
        note("parcel-remeasure", p.designation(), num(old) + "->" + num(p.area));
      }
    }
    // re-used: the number goes to a new record on another LV
    {
      auto fl = freeLandParcelsOfPrivateLvs();
      // Needs more than two free parcels.
      if (fl.size() > 2) {
        int pi = fl[rng_.below(fl.size())];
        int doc = changeProceeding("V", 233, {"256"}, d);
        Parcel old = T_.parcels[static_cast<std::size_t>(pi)];
        T_.parcels[static_cast<std::size_t>(pi)].deleted = true;
        Parcel n = copyParcel(old, doc);
        int target = privateLvs_[rng_.below(privateLvs_.size())];
        // A target equal to the old LV moves to the next private LV, wrapping.
        if (target == old.lv) target = privateLvs_[(static_cast<std::size_t>(std::find(privateLvs_.begin(), privateLvs_.end(), target) - privateLvs_.begin()) + 1) % privateLvs_.size()];
        // A closed target falls back to the old LV.
        if (T_.lvs[static_cast<std::size_t>(target)].deleted) target = old.lv;
        n.lv = target;
        n.area = areaFor(n.drupoz);
        if (!old.bpej.empty()) n.bpej.push_back({old.bpej.front().code, n.area});
        T_.parcels.push_back(n);
        markNew(doc, static_cast<int>(T_.parcels.size()) - 1);
        note("parcel-reuse", old.designation(), num(static_cast<long long>(old.id)) + "->" + num(static_cast<long long>(n.id)));
      }
    }
    // LVs whose holders or shares this version changes: a share change goes
    // to another LV, and none of them is closed.
    std::set<int> holdersChanged;
    // sale
    {
      // Every live row of the LV is closed before the buyer's row, so the LV keeps one owner.
      auto lvs1 = singleOwnerLvs(false);
      if (!lvs1.empty()) {
        int lv = lvs1[rng_.below(lvs1.size())];
        std::uint64_t before = 0;
        for (auto& o : T_.ownerships)
          if (!o.deleted && o.lv == lv) { o.deleted = true; before = o.subject; }
        int doc = changeProceeding("V", 124, {"131"}, d);
        std::uint64_t buyer = rng_.chance(500) ? localCouple() : localPerson(true);
        own(lv, buyer, 1, 1, "30", procOfDoc(doc), doc);
        holdersChanged.insert(lv);
        note("ownership-sale", lvText(lv), subjectToken(before) + "->" + subjectToken(buyer));
      }
    }
    // inheritance
    {
      // A natural person's LV passes to two heirs at halves.
      auto lvs1 = singleOwnerLvs(true);
      if (!lvs1.empty()) {
        int lv = lvs1[rng_.below(lvs1.size())];
        std::uint64_t before = 0;
        for (auto& o : T_.ownerships)
          if (!o.deleted && o.lv == lv) { o.deleted = true; before = o.subject; }
        int doc = changeProceeding("Z", 132, {"601"}, d);
        std::uint64_t h1 = localPerson(true), h2 = localPerson(false);
        own(lv, h1, 1, 2, "30", procOfDoc(doc), doc);
        own(lv, h2, 1, 2, "30", procOfDoc(doc), doc);
        holdersChanged.insert(lv);
        note("ownership-inheritance", lvText(lv), subjectToken(before) + "->" + subjectToken(h1) + "," + subjectToken(h2));
      }
    }
    // shares changed
    {
      // Private LVs with exactly two live fractional rows qualify.
      std::map<int, std::vector<int>> byLv;
      for (int i = 0; i < static_cast<int>(T_.ownerships.size()); ++i) {
        const auto& o = T_.ownerships[static_cast<std::size_t>(i)];
        if (!o.deleted && o.den > 1 && T_.lvs[static_cast<std::size_t>(o.lv)].flags.empty()) byLv[o.lv].push_back(i);
      }
      for (auto& [lv, v] : byLv) {
        if (v.size() != 2 || holdersChanged.count(lv) || rng_.chance(300)) continue;
        auto& a = T_.ownerships[static_cast<std::size_t>(v[0])];
        auto& b = T_.ownerships[static_cast<std::size_t>(v[1])];
        // A change the LV shows: two holders (one subject holding both
        // shares would only swap them) and shares other than the new ones.
        if (a.subject == b.subject || (a.num == 3 && a.den == 4 && b.num == 1 && b.den == 4)) continue;
        std::string before = num(a.num) + "/" + num(a.den) + "," + num(b.num) + "/" + num(b.den);
        // 1/2 and 1/2 become 3/4 and 1/4.
        a.num = 3; a.den = 4; b.num = 1; b.den = 4;
        holdersChanged.insert(lv);
        note("share-change", lvText(lv), before + "->3/4,1/4");
        break;
      }
    }
    // a new LV takes parcels of a bigger one
    {
      std::map<int, std::vector<int>> byLv;
      for (int pi : freeLandParcelsOfPrivateLvs()) byLv[T_.parcels[static_cast<std::size_t>(pi)].lv].push_back(pi);
      for (auto& [lv, v] : byLv) {
        // An LV with at least three free parcels gives its first two to a new LV with a local
        // owner.
        if (v.size() < 3) continue;
        int doc = changeProceeding("V", 124, {"131"}, d);
        int nl = addLv(lvNumberNext_++, "");
        T_.lvs[static_cast<std::size_t>(nl)].created = d;
        T_.lvs[static_cast<std::size_t>(nl)].rizeni = T_.proceedings[static_cast<std::size_t>(procOfDoc(doc))].id;
        own(nl, localPerson(false), 1, 1, "30", procOfDoc(doc), doc);
        std::string moved;
        for (std::size_t k = 0; k < 2; ++k) {
          T_.parcels[static_cast<std::size_t>(v[k])].lv = nl;
          T_.parcels[static_cast<std::size_t>(v[k])].pinned = true;
          moved += (k ? "," : "") + T_.parcels[static_cast<std::size_t>(v[k])].designation();
        }
        note("lv-new", lvText(nl), moved + " from " + lvText(lv));
        break;
      }
    }
    // an LV closed: its parcels go to another
    {
      std::map<int, int> parcelsPerLv;
      for (const auto& p : T_.parcels)
        if (!p.deleted && p.lv >= 0) parcelsPerLv[p.lv]++;
      std::set<int> buildingLvs;
      for (const auto& b : T_.buildings) if (!b.deleted) buildingLvs.insert(b.lv);
      for (const auto& r : T_.rights) if (!r.deleted && r.telLv >= 0) buildingLvs.insert(r.telLv);
      int closable = -1;
      // Prefers LVs with at most 2 parcels, then 6, then any count; LVs with buildings, unit notes
      // or changed holders are left alone.
      for (int limit : {2, 6, 1000000}) {
        for (int lv : privateLvs_) {
          if (T_.lvs[static_cast<std::size_t>(lv)].deleted || parcelsPerLv[lv] == 0 || parcelsPerLv[lv] > limit ||
              buildingLvs.count(lv) || holdersChanged.count(lv))
            continue;
          // The first three private LVs are never closed; the third receives the parcels.
          if (lv == privateLvs_[0] || lv == privateLvs_[1] || lv == privateLvs_[2]) continue;
          closable = lv;
          break;
        }
        if (closable >= 0) break;
      }
      // A single pass, so break and continue leave the step.
      for (int lv : {closable}) {
        if (lv < 0) break;
        if (lv == privateLvs_[0] || lv == privateLvs_[1]) continue;
        int target = privateLvs_[2];
        if (target == lv) continue;
        for (auto& p : T_.parcels) if (!p.deleted && p.lv == lv) { p.lv = target; p.pinned = true; }
        for (auto& o : T_.ownerships) if (o.lv == lv) o.deleted = true;
        T_.lvs[static_cast<std::size_t>(lv)].deleted = true;
        changeProceeding("V", 124, {"131"}, d);
        note("lv-closed", lvText(lv), "-> " + lvText(target));
        break;
      }
    }
    // easements and mortgages added and removed
    {
      // Needs at least two land parcels; both sides may be one parcel.
      auto land = liveParcels(true, true);
      if (land.size() >= 2) {
        int doc = changeProceeding("V", 124, {"152"}, d);
        Right& r = addRight("39", procOfDoc(doc), doc, d);
        r.kPar = land[rng_.below(land.size())];
        r.proPar = land[rng_.below(land.size())];
        T_.parcels[static_cast<std::size_t>(r.kPar)].pinned = true;
        T_.parcels[static_cast<std::size_t>(r.proPar)].pinned = true;
        r.text = "Věcné břemeno jízdy pro " + parcelText(r.proPar);
        note("easement-added", num(static_cast<long long>(r.id)), "39 " + T_.parcels[static_cast<std::size_t>(r.kPar)].designation() + " -> " +
                                                                        T_.parcels[static_cast<std::size_t>(r.proPar)].designation());
        int doc2 = changeProceeding("V", 124, {"251"}, d);
        Right& m = addRight("32", procOfDoc(doc2), doc2, d);
        m.proSubj = sh_.banks[rng_.below(sh_.banks.size())];
        m.kPar = land[rng_.below(land.size())];
        T_.parcels[static_cast<std::size_t>(m.kPar)].pinned = true;
        m.claim = "Pohledávka ve výši 3 200 000,- Kč";
        m.text = "Zástavní právo smluvní";
        note("mortgage-added", num(static_cast<long long>(m.id)), T_.parcels[static_cast<std::size_t>(m.kPar)].designation());
      }
      for (auto& r : T_.rights) {
        // Only version-1 rights qualify: suffix 010 and a sequence below kSeqVersion2.
        if (r.deleted || r.id % 1000 != 10 || (r.id / 1000) % 1000000 >= kSeqVersion2) continue;
        bool easement = std::find(kRights36.begin(), kRights36.end(), r.typrav) != kRights36.end() || r.typrav == "107";
        if (easement && rng_.chance(300)) {
          r.deleted = true;
          note("easement-removed", num(static_cast<long long>(r.id)), r.typrav);
          break;
        }
      }
      for (auto& r : T_.rights) {
        // The first live version-1 mortgage on a parcel is removed.
        if (r.deleted || r.typrav != "32" || (r.id / 1000) % 1000000 >= kSeqVersion2 || r.kPar < 0) continue;
        r.deleted = true;
        note("mortgage-removed", num(static_cast<long long>(r.id)), T_.parcels[static_cast<std::size_t>(r.kPar)].designation());
        break;
      }
    }
    // soil-quality parts
    {
      for (int tries = 0; tries < 50; ++tries) {
        // Up to 50 draws find a live parcel with parts; otherwise nothing changes.
        Parcel& p = T_.parcels[rng_.below(T_.parcels.size())];
        if (p.deleted || p.bpej.empty()) continue;
        std::string before;
        for (const auto& b : p.bpej) before += (before.empty() ? "" : ",") + b.code;
        const std::string code = freeBpejCode(p, bpejPool_[rng_.below(bpejPool_.size())]);
        if (p.bpej.size() == 1 && p.area > 10) {
          long a = p.area / 2;
          // A single part splits in halves, the new code taking the smaller: area 101 gives 51 and
          // 50.
          p.bpej = {{p.bpej.front().code, p.area - a}, {code, a}};
        } else {
          p.bpej.front().code = code;
        }
        std::string after;
        for (const auto& b : p.bpej) after += (after.empty() ? "" : ",") + b.code;
        note("bpej-changed", p.designation(), before + "->" + after);
        break;
      }
    }
    // a building on a building parcel that had none, and a unit in a house
    {
      for (int i = 0; i < static_cast<int>(T_.parcels.size()); ++i) {
        Parcel& p = T_.parcels[static_cast<std::size_t>(i)];
        // The first empty building parcel with an LV gets a house; the bare territory gets none.
        if (bare_ || p.deleted || p.pze || p.drupoz != 13 || p.building >= 0 || p.lv < 0) continue;
        changeProceeding("V", 107, {"169"}, d);
        p.zpvypa = 0;
        int b = addBuilding({i}, 1, 7, p.lv);
        T_.buildings[static_cast<std::size_t>(b)].created = d;
        note("building-added", num(static_cast<long long>(T_.buildings[static_cast<std::size_t>(b)].id)),
             T_.buildings[static_cast<std::size_t>(b)].numberText() + " on " + p.designation());
        break;
      }
      for (int b = 0; b < static_cast<int>(T_.buildings.size()); ++b) {
        if (!T_.buildings[static_cast<std::size_t>(b)].hasUnits) continue;
        int maxNo = 0;
        for (const auto& u : T_.units) if (u.building == b) maxNo = std::max(maxNo, u.number);
        int doc = changeProceeding("V", 201, {"140"}, d);
        int lv = addLv(lvNumberNext_++, "units-only");
        T_.lvs[static_cast<std::size_t>(lv)].created = d;
        T_.lvs[static_cast<std::size_t>(lv)].rizeni = T_.proceedings[static_cast<std::size_t>(procOfDoc(doc))].id;
        own(lv, localPerson(true), 1, 1, "30", procOfDoc(doc), doc);
        Unit u;
        u.id = T_.nextId(kJED);
        u.building = b;
        // The new unit takes the next number and the denominator of the house's other units.
        u.number = maxNo + 1;
        u.lv = lv;
        u.shareNum = 4100;
        for (const auto& x : T_.units) if (x.building == b) u.shareDen = x.shareDen;
        u.rizeni = T_.lvs[static_cast<std::size_t>(lv)].rizeni;
        u.created = d;
        T_.units.push_back(u);
        note("unit-added", num(static_cast<long long>(u.id)), num(T_.buildings[static_cast<std::size_t>(b)].number) + "/" + num(u.number));
        break;
      }
    }
  }
  // An ownership written anew (a new record of a later proceeding) with the
  // same owner, LV, share and right type, on an LV that no other change
  // touches.
  {
    // LVs named by earlier changes or holding pinned parcels are skipped, so the renewal is the
    // LV's only change.
    const std::set<std::string> touched = touchedLvs();
    std::set<int> pinnedLvs;
    for (const auto& p : T_.parcels)
      if (p.pinned && p.lv >= 0) pinnedLvs.insert(p.lv);
    for (std::size_t i = 0; i < T_.ownerships.size(); ++i) {
      // Copied by value, since own() appends to T_.ownerships and would move a reference.
      const Ownership o = T_.ownerships[i];
      if (o.deleted || (o.id / 1000) % 1000000 >= kSeqVersion2 || o.lv < 0 || pinnedLvs.count(o.lv) ||
          !T_.lvs[static_cast<std::size_t>(o.lv)].flags.empty() || touched.count(lvText(o.lv)))
        continue;
      Date d;
      const int doc = changeProceeding("V", 124, {"131"}, d);
      T_.ownerships[i].deleted = true;
      own(o.lv, o.subject, o.num, o.den, o.typrav, procOfDoc(doc), doc);
      note("ownership-renewed", lvText(o.lv), subjectToken(o.subject));
      break;
    }
  }
  if (longOwner_) longOwnerBuys();
  managedShareChanges();
}

// The share of the state's holding that the forests manage (a right of
// type 92, no ownership) goes down from 1/2 to 1/4; nothing else of the
// LV changes.
void Builder::managedShareChanges() {
  for (auto& o : T_.ownerships) {
    // The 0/0 right of the land office is skipped by the zero denominator.
    if (o.deleted || o.lv != lvForest_ || o.typrav != "92" || o.den == 0) continue;
    const std::string before = num(o.num) + "/" + num(o.den);
    o.num = 1;
    o.den = 4;
    note("right-share-change", lvText(o.lv), o.typrav + " " + before + "->1/4");
    return;
  }
}

// --long-owner: a company whose name and address run to some four hundred
// characters of long compound words (a German firm's), each field as long
// as the exchange format lets it be, buys an LV of one owner that no other
// change touches. Its name and address wrap to many lines in a list's name
// column.
void Builder::longOwnerBuys() {
  // Skips LVs named by earlier changes; returns after the first sale.
  const std::set<std::string> touched = touchedLvs();
  for (int lv : singleOwnerLvs(false)) {
    if (touched.count(lvText(lv))) continue;
    std::uint64_t before = 0;
    for (auto& o : T_.ownerships)
      if (!o.deleted && o.lv == lv) {
        o.deleted = true;
        before = o.subject;
      }
    Date d;
    const int doc = changeProceeding("V", 124, {"131"}, d);
    Subject s = makeBody(rng_, T_.nextId(kOPSUB), 11, kLongOwnerName, true, kLongOwnerTown, kLongOwnerPart,
                         kLongOwnerStreet, "", kLongOwnerPostcode);
    s.orientNo = "12a";
    s.state = "Spolková republika Německo";
    s.created = d;
    T_.subjects.push_back(s);
    own(lv, s.id, 1, 1, "30", procOfDoc(doc), doc);
    note("ownership-sale", lvText(lv), subjectToken(before) + "->" + subjectToken(s.id));
    return;
  }
}

}  // namespace

// Version 2 of the awkward territory: soil-quality parts on a few parcels
// (version 1 has none), and one parcel whose PAR_ID names another parcel in
// version 2 only, on an LV whose parcels no other change touches.
void Builder::awkwardChanges(const std::vector<Parcel>& before) {
  // Compares parcels field by field with their version-1 copy to find the LVs already touched.
  const auto same = [](const Parcel& a, const Parcel& b) {
    return a.id == b.id && a.deleted == b.deleted && a.area == b.area && a.lv == b.lv && a.building == b.building &&
           a.zpvypa == b.zpvypa && a.drupoz == b.drupoz && a.identBud == b.identBud && a.stem == b.stem &&
           a.sub == b.sub && a.part == b.part && a.linked == b.linked;
  };
  std::set<int> touchedLvs;
  for (std::size_t i = 0; i < T_.parcels.size(); ++i) {
    const Parcel& p = T_.parcels[i];
    if (i < before.size() && same(before[i], p)) continue;
    touchedLvs.insert(p.lv);
    if (i < before.size()) touchedLvs.insert(before[i].lv);
  }
  int added = 0;
  // Up to three parcels of arable types without parts get parts, within 400 draws.
  for (int tries = 0; tries < 400 && added < 3; ++tries) {
    Parcel& p = T_.parcels[rng_.below(T_.parcels.size())];
    if (p.deleted || p.pze || p.lv < 0 || !p.bpej.empty() || !(p.drupoz == 2 || p.drupoz == 5 || p.drupoz == 7))
      continue;
    addBpej(p);
    std::string codes;
    for (const auto& b : p.bpej) codes += (codes.empty() ? "" : ",") + b.code;
    note("bpej-added", p.designation(), codes);
    ++added;
  }
  for (std::size_t i = 0; i < T_.parcels.size(); ++i) {
    Parcel& p = T_.parcels[i];
    if (p.deleted || p.lv < 0 || p.linked >= 0 || touchedLvs.count(p.lv) ||
        !T_.lvs[static_cast<std::size_t>(p.lv)].flags.empty())
      continue;
    // The previous parcel, or the second for index 0.
    const std::size_t j = i == 0 ? 1 : i - 1;
    if (j >= T_.parcels.size() || T_.parcels[j].deleted) continue;
    p.linked = static_cast<int>(j);
    note("parcel-linked", p.designation(), "-> " + T_.parcels[j].designation());
    break;
  }
}

Territory makeTerritory(std::uint64_t seed, int t, int parcels, const Geography& geo, const SharedSubjects& shared,
                        bool version2, bool realMix, bool awkwardKeys, bool longOwner, bool bare) {
  Builder b(seed, t, parcels, geo, shared, realMix, awkwardKeys, longOwner, bare);
  b.build();
  if (version2) {
    // A copy of version 1's parcels, for awkwardChanges to compare against.
    const std::vector<Parcel> before = b.territory().parcels;
    b.changes(seed);
    if (awkwardKeys) b.awkwardChanges(before);
  }
  return std::move(b.territory());
}

}  // namespace velan::vfkgen
