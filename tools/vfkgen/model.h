#pragma once
// The in-memory picture of the generated cadastre: the constant set of
// subjects shared by all territories, and the records of one territory at a
// time (generated from the territory's own seed, so territories can be made
// one after another and dropped after writing).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velan::vfkgen {

// splitmix64: the same numbers on every platform and library version.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (n > 0)
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
  int range(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo + 1))); }
  // true with the probability per mille
  bool chance(int perMille) { return static_cast<int>(below(1000)) < perMille; }
  template <class T>
  const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }

 private:
  std::uint64_t state_;
};

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

// Record IDs: ((block * 100000 + territory) * 1000000 + sequence) * 1000 + 10.
// Sequences from 500000 are records new in version 2, from 900000 records that
// are named but deliberately left out of the file. The shared subjects use the
// territory number 99999; the shared natural persons and couples use IDs just
// above 2^53, adjacent odd numbers, which a double cannot tell apart.
constexpr int kGlobalTerritory = 99999;
constexpr std::uint64_t kSeqVersion2 = 500000;
constexpr std::uint64_t kSeqMissing = 900000;
std::uint64_t makeId(int block, int territory, std::uint64_t seq);
// IDs of the records that --real-mix adds in bulk (objects of proceedings,
// their earlier parcels, further document links): ((block * 100000 +
// territory) * 10000000 + sequence) * 1000 + 306, a range of their own.
std::uint64_t historyId(int block, int territory, std::uint64_t seq);
std::uint64_t poolPersonId(int index);

struct Date {
  int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
  std::string text() const;      // dd.mm.yyyy hh:mm:ss
  std::string dayText() const;   // dd.mm.yyyy 00:00:00
};
Date randomDate(Rng& rng, int yearFrom, int yearTo);

enum class SubjType { OFO, OPO, BSM };

struct Subject {
  std::uint64_t id = 0;
  SubjType type = SubjType::OFO;
  int charos = 2;
  std::uint64_t ico = 0;
  int icoSupplement = 0;  // 0 = none
  std::string nazev;
  std::string rc;         // birth number without "/"
  std::string titlePre, first, last, titlePost;
  std::string houseNo, orientNo, street, part, town, district, state, psc;
  std::uint64_t partner1 = 0, partner2 = 0;
  std::uint64_t rizeni = 0;  // proceeding that created it (may be 0)
  Date created;
};

// Identity text as the cadastre shows it (birth number with "/", IČO with
// eight digits and the supplement after "-").
std::string identityText(const Subject& s);
std::string displayName(const Subject& s);

// The subjects shared by all territories: state bodies, region, companies,
// banks, utilities, municipalities and a pool of persons and couples who own
// in several territories.
struct SharedSubjects {
  std::vector<Subject> all;
  std::vector<std::uint64_t> persons;     // natural persons of the pool
  std::vector<std::uint64_t> couples;     // SJM of the pool
  std::uint64_t state = 0, landOffice = 0, region = 0, roadsOrg = 0, forests = 0;
  std::vector<std::uint64_t> banks, utilities, companies, creditors;
  std::vector<std::uint64_t> municipalities;  // by municipality index
  const Subject* find(std::uint64_t id) const;
};

struct Geography {
  struct Okres { int code; std::string name; std::string nuts; };
  struct Obec { int code; std::string name; int okres; };
  // A territory has two parts of its municipality: the buildings with a
  // registration number (č.e.) stand in the second.
  struct Ku {
    int code; std::string name; int obec; int casobc; std::string casobcName; int ordinal; int index_hint;
    int casobc2; std::string casobc2Name;
  };
  std::vector<Okres> okresy;
  std::vector<Obec> obce;
  std::vector<Ku> kus;
};
Geography makeGeography(int territories);
SharedSubjects makeSharedSubjects(std::uint64_t seed, const Geography& geo);

struct Bpej {
  std::string code;
  long area = 0;
  std::uint64_t rizeni = 0;  // proceeding of the part's record, 0: the parcel's
};

struct Parcel {
  std::uint64_t id = 0;
  bool pze = false;
  int numbering = 2;      // DRUH_CISLOVANI_PAR: 1 building numbering, 2 land
  int source = 0;         // ZDPAZE_KOD for PZE parcels (3 EN, 4 PK, 6 PP)
  int originalKu = 0;     // KATUZE_KOD_PUV (JK parcels)
  int stem = 0, sub = 0, part = 0;
  int drupoz = 0, zpvypa = 0;
  long area = 0;
  int lv = -1;            // index into Territory::lvs, -1 none
  int building = -1;      // index into buildings
  bool identBud = false;
  int maplis = 0;
  int pkn = -1;           // parcel index of the KN parcel (PZE)
  int linked = -1;        // parcel index its PAR_ID names (-1 none)
  std::uint64_t rizeni = 0;
  // Proceeding of the parcel's own record when it is not the one of its
  // protections and BPEJ parts (0: the same).
  std::uint64_t ownRizeni = 0;
  Date created;
  std::vector<Bpej> bpej;
  std::vector<int> protections;
  bool pinned = false;    // named by rights, documents or proceedings: never split or merged
  bool deleted = false;
  int kindCode() const;   // 1..9 as the store computes it
  std::string designation() const;
};

struct Building {
  std::uint64_t id = 0;
  int typbud = 1;          // 1 č.p., 2 č.e., 3 none
  int number = 0;
  int zpvybu = 7;
  int lv = -1;
  bool partOfLand = true;
  std::vector<int> parcels;
  std::uint64_t rizeni = 0;
  Date created;
  std::vector<int> protections;
  bool hasUnits = false;
  bool deleted = false;
  std::string numberText() const;
};

struct Unit {
  std::uint64_t id = 0;
  int building = -1;
  int number = 0;          // within the building
  int typjed = 3, zpvyje = 1;
  int lv = -1;
  long shareNum = 0, shareDen = 0;
  std::uint64_t rizeni = 0;
  Date created;
  bool deleted = false;
};

struct DocLink { int listin = -1; std::uint64_t missingListin = 0; std::uint64_t rlId = 0; };

struct Lv {
  std::uint64_t telId = 0;
  int number = 0;
  std::string flags;
  std::uint64_t rizeni = 0;
  Date created;
  bool deleted = false;
};

struct Ownership {
  std::uint64_t id = 0;
  std::uint64_t subject = 0;
  std::string typrav = "30";
  int lv = -1;
  long num = 0, den = 0;   // 0 = no share written
  std::uint64_t rizeni = 0;
  Date created;
  std::vector<DocLink> docs;
  bool deleted = false;
};

struct Right {
  std::uint64_t id = 0;
  std::string typrav;
  int proPar = -1, proBud = -1, proJed = -1;
  int kPar = -1, kBud = -1, kJed = -1;
  std::uint64_t proSubj = 0, kSubj = 0;
  int telLv = -1;
  std::string text, claim;
  std::uint64_t rizeni = 0;
  Date created;
  std::vector<DocLink> docs;
  bool deleted = false;
  // A right against a person: it names subjects and no parcel, building or
  // unit (such as an enforcement; an LV beside them does not count), and
  // stands on every LV where its subjects hold ownership.
  bool namesNoObject() const {
    return proPar < 0 && proBud < 0 && proJed < 0 && kPar < 0 && kBud < 0 && kJed < 0;
  }
};

struct Proceeding {
  std::uint64_t id = 0;
  std::string type;       // V, Z, PGP
  int number = 0;
  Date date;
  std::string state = "Řízení ukončeno";
  std::string note;
  std::vector<int> extraKus;  // further territory codes of RIZKU rows
  bool withoutRizku = false;  // no RIZKU row at all (as many proceedings of real exports)
  // A proceeding of objects that the file does not hold (another
  // territory's): no RIZKU row, named by nothing but its own objects and
  // participants (--real-mix).
  bool foreign = false;
  int participants = 0;       // UCAST rows
  std::vector<int> prerizTypes;
  std::string designation() const;
};

struct Document {
  std::uint64_t id = 0;
  int typlis = 124;
  std::string popis;
  std::string maker, makerNo, prefix;
  Date made;
  int proceeding = -1;     // index, -1 none (or missing below)
  std::uint64_t missingProceeding = 0;
  bool changesRights = true;
  std::vector<std::string> dul;
};

struct ObjectOfProceeding {
  std::uint64_t id = 0;
  int proceeding = -1;
  int par = -1, bud = -1, jed = -1;
  Date sealed;
  bool open = false;
};

struct ParcelDocLink { int parcel = -1; int listin = -1; std::uint64_t rlId = 0; };

struct Territory {
  int index = 0;
  const Geography::Ku* ku = nullptr;
  std::vector<std::uint64_t> maplis;
  std::vector<Subject> subjects;    // local subjects
  std::vector<Lv> lvs;
  std::vector<Parcel> parcels;
  std::vector<Building> buildings;
  std::vector<Unit> units;
  std::vector<Ownership> ownerships;
  std::vector<Right> rights;
  std::vector<Proceeding> proceedings;
  std::vector<Document> documents;
  std::vector<ObjectOfProceeding> objects;
  std::vector<ParcelDocLink> parcelDocs;
  std::vector<std::string> changes;   // "ku\tkind\tobject\tdetail"
  std::vector<std::uint64_t> missingProceedings;
  std::vector<std::uint64_t> missingDocuments;
  // sequences of new IDs, per block number
  std::uint64_t seq[23] = {};
  // Parcel and local subject IDs of nine and eleven digits, alternately (see
  // mixedLengthId).
  bool mixedIds = false;
  std::uint64_t nextId(int block);
  const Subject* findLocal(std::uint64_t id) const;

 private:
  mutable std::unordered_map<std::uint64_t, std::size_t> subjectIndex_;
};

// Builds territory t of the file (version 1), then applies the changes of
// version 2 when asked.
// Subject IDs inside change texts are written as tokens that the writer turns
// into the IDs of the file (long texts in anonymised files).
inline std::string subjectToken(std::uint64_t id) { return "{S" + std::to_string(id) + "}"; }

// `realMix` adds what real exports hold beside: more protection rows per
// parcel, older documents of the LVs with their links, proceedings of
// objects the file does not hold (a third as many as the others, see
// Proceeding::foreign), a few proceedings without RIZKU rows that only a
// parcel, a BPEJ part or a unit names as its creating proceeding, and two
// notes of enforcement against owners of the pool who own in another
// territory too, registered by a proceeding whose one RIZKU row names this
// territory. `awkwardKeys`
// makes the territory the one of awkward keys and references (see
// --awkward-last in vfkgen.h).
// `longOwner` (version 2) makes a company of a very long name and address
// the buyer of an LV (see --long-owner in vfkgen.h); `bare` leaves the
// territory without buildings, units and soil-quality parts (see
// --bare-last).
Territory makeTerritory(std::uint64_t seed, int t, int parcels, const Geography& geo,
                        const SharedSubjects& shared, bool version2, bool realMix = false,
                        bool awkwardKeys = false, bool longOwner = false, bool bare = false);

// The parcel or local subject ID of a sequence in the awkward territory: odd sequences eleven
// digits, even ones nine (sequences below 899990), both ending in 010 as
// makeId's, so that the order of their texts is not the order of their
// values.
std::uint64_t mixedLengthId(std::uint64_t seq);

}  // namespace velan::vfkgen
