#pragma once
// vfkgen: writer of realistic synthetic cadastral exchange files (VFK).
//
//   vfkgen --out FILE [--territories N] [--parcels P] [--seed S] [--version 1|2]
//          [--encoding iso-8859-2|cp1250|utf-8] [--format 3.2|6.0] [--anonymised]
//          [--real-mix] [--awkward-last] [--bare-last] [--long-owner] [--only K]
//          [--damage KIND]... [--truth FILE]
//
// One run writes one exchange file of N territories (default 3) with about P
// parcels each (default 400). The same options give the same bytes. Format 3.2
// is written in ISO 8859-2 and 6.0 in UTF-8 unless --encoding says otherwise;
// 6.0 appends its extra fields at the ends of the records and adds the blocks
// that 3.2 lacks. --version 2 writes the same territories at a later date with
// a seeded set of changes. The file is produced territory by territory through
// one temporary part file per block beside the output, so memory stays flat
// whatever the size of the file.
//
// --real-mix writes the mix of records that real exports have per parcel
// (the default mix is smaller, for fast tests): about 80 objects of
// proceedings (OBJRIZ), most of them naming earlier parcels that the file no
// longer holds (IDs ending in 306, for which isDeliberatelyMissing() is true;
// they are not listed as DANGLING), about 2 protection rows (RZO), 2 document
// links (RL: every parcel of an LV is linked to the documents of its
// ownership and of its earlier sales) and one document. About a quarter of
// the proceedings have no RIZKU row, as in real exports: most of them are
// proceedings of other territories' objects, named by nothing but their own
// objects (about 42 in 100 of the objects, naming parcels and buildings the
// file does not hold; tens each, a few many more) and, in format 6.0, their
// participants (PRERIZ, UCAST); a few are named only as the creating
// proceeding of one parcel (not of its protections or BPEJ parts), of one
// BPEJ part or of one unit; the rest are tied to the objects, rights and
// ownership of the territory. Each territory also registers two notes of
// enforcement against owners of the shared pool who own in the next or the
// previous territory too (one directly, one as a partner of a couple), by
// proceedings whose one RIZKU row names the registering territory. (By
// default a few proceedings have no RIZKU row, all of them tied so.)
//
// --only K writes the K-th territory of the N-territory file alone, as its
// own export: the same records of that territory, the rights of the other
// territories against its owners (rights that name subjects and no parcel,
// building or unit, such as enforcements, when a subject holds
// ownership in the territory, directly or as a partner of a couple) with
// their links, documents and proceedings (without RIZKU rows, as an export
// writes RIZKU for its own territory), in the order of the whole file, the
// header's territory list naming it alone, and of the subjects shared by
// all territories those its records name. The common tables (territories,
// municipalities, map sheets) are those of the whole file.
//
// --awkward-last makes the last territory one of awkward keys and
// references: its parcel IDs and the IDs of its own subjects (not those of
// the subjects shared by all territories) have nine and eleven digits
// alternately (text order differs from number order), its LV numbers n
// are n, 20000 + n and 100000 + n by n modulo 3 (six digits among five and
// fewer; distinct while the territory has fewer than 20000 LVs), its
// version 1 has no soil-quality parts (BDP) while version 2 has some
// (bpej-added), and in version 2 one parcel's PAR_ID names another parcel
// (parcel-linked), on an LV whose parcels no other change touches.
//
// --bare-last makes the last territory one of fields and woods: no
// buildings (its building parcels stand empty), no units and no
// soil-quality parts, in either version.
//
// --long-owner: in version 2 a company of the first territory's whose name
// and seat abroad run to some four hundred characters of long compound words
// (each field as long as the exchange format lets it be) buys an LV of one
// owner that no other change touches (an ownership-sale); in a list's name
// column its name and address wrap to a dozen lines and more.
//
// --damage KIND writes a damaged file, as a file that was cut, doubled or
// edited by hand is damaged, for the tests of the import's refusals (the
// option may be given several times, one kind each):
//   duplicate-<block>  every record of the block written twice, one line
//                      after the other (duplicate-par, duplicate-tel,
//                      duplicate-bdp, duplicate-drupoz, duplicate-preriz,
//                      ...; any block of either format, code lists too, its
//                      name in either case). Format 3.2 then holds a block of
//                      6.0 alone too (such as the matters of the
//                      proceedings, PRERIZ), with its fields of 6.0. A block
//                      that gets no record (such as CABU) is an error: the
//                      damage would leave the file as it is.
//   repeat-header-<block>  the block's header line written again after its
//                      first record (any block of either format, code lists
//                      too, its name in either case; in format 3.2 as
//                      duplicate-<block> has it). A block that gets no record
//                      is an error, as there.
//   unknown-header-<block>  after the block's first record the header of a
//                      block no export has, "&BXYZ;ID N30" (the block as
//                      repeat-header-<block> takes it)
//   lowercase-header-<block>  after the block's first record a header that
//                      gives the block's name in small letters and no field
//                      ("&Bpar;"; the block as there)
//   trailing-space-header-<block>, leading-space-header-<block>  the same
//                      with the name as it is, a blank after it ("&BPAR ;")
//                      or before it ("&B PAR;")
//                      Several of these four and repeat-header-<block> in
//                      one block write their lines in the order given.
//   stray-quote        in every subject (OPSUB) the name (PRIJMENI, else
//                      NAZEV, else OPSUB_TYPE) is closed by a quote that
//                      never opened: written without its opening quote
//   long-par-id        the ID of every parcel (PAR) 400 digits long: the ID
//                      followed by zeros
//   negative-par-id    a "-" before the ID of every parcel
//   empty-par-id       the ID of every parcel left empty
//   empty-objriz-id    the ID of every object of a proceeding (OBJRIZ) left
//                      empty
//   nul-in-field       in every subject (OPSUB) a NUL byte after the first
//                      character of its name (the field stray-quote takes)
//   empty-territory    the header's list of territories names one more
//                      territory of which the file has no record: with
//                      --only K the territory after K of the whole file
//                      (the first after the last), whose row the
//                      territory table (KATUZE) holds as the others';
//                      else one added to the table too ("Prázdná Lhota",
//                      the code after the last territory's)
// The truth file and the standard output describe the file as it would be
// without the damage (the block counts excepted: they count the lines
// written).
//
// Standard output, one line per item, fields separated by a tab:
//   change <TAB> <territory code> <TAB> <kind> <TAB> <object> <TAB> <detail>
//       version 2 only, one line per change; kinds, objects and details:
//       parcel-split          designation      new designations ","
//       parcel-merge          kept designation removed designation (its area added)
//       parcel-remeasure      designation      old area->new area
//       parcel-reuse          designation      old PAR id->new PAR id (new record, other LV)
//       ownership-sale        LV n             old owner id->new owner id
//       ownership-inheritance LV n             old owner id->heir id,heir id (1/2 each)
//       share-change          LV n             old shares ","->new shares ","
//       right-share-change    LV n             right type, old share->new share ("92 1/2->1/4": the
//                                              share of a right that is no ownership)
//       lv-new                LV n             designations "," from LV m
//       lv-closed             LV n             -> LV m (parcels moved there, owners gone)
//       easement-added        JPV id           39 burdened designation -> entitled designation
//       easement-removed      JPV id           right type
//       mortgage-added        JPV id           burdened designation
//       mortgage-removed      JPV id           burdened designation
//       bpej-changed          designation      old codes ","->new codes ","
//       building-added        BUD id           č.p. N on designation
//       unit-added            JED id           house number/unit number
//       ownership-renewed     LV n             owner id (a new record: same owner, LV, share, right type)
//       bpej-added            designation      new codes ","   (--awkward-last: version 1 has no parts)
//       parcel-linked         designation      -> designation its PAR_ID names (--awkward-last)
//       (subject IDs as written in the file; designations as in the ground truth)
//   block <TAB> <block name> <TAB> <record count>    (every block written)
//   file <TAB> <path> <TAB> <size in bytes>
//
// Ground truth (--truth FILE): UTF-8 text, LF line ends, one fact a line,
// fields separated by a tab, the first field naming the kind of fact. Lines
// starting with "#" are comments. Parcel designations are written as the
// store shows them: prefix of the parcel kind ("st.", "", "EN", "PKst.", "PK",
// "PPst.", "PP", "JKst.", "JK "), stem, "/" subdivision, "/" part ("//" part
// without subdivision). Subject IDs are written as in the exchange file (long
// texts in anonymised files). LV numbers are plain decimal numbers; "0" means
// none.
//   FILE     format  encoding  version  version-id(yymmdd)  seed
//   KU       ku-code  name  obec-code  obec-name  okres-code
//   LV       ku  lv  tel-id  flags            flags: "" (private owners), "municipality",
//              "state" (the state with a state body managing it), "region",
//              "units-house" (a house divided into units), "units-only" (an LV
//              holding only units), "no-owner" (an LV without ownership rows)
//   PAR      ku  designation  par-id  lv  bpej-codes(",")  area  bud-id  ident-bud(a|n)  land-kind(DRUPOZ)
//              land-use(ZPVYPA)  type(PKN|PZE)  linked-KN-parcel-designation  protection-codes(",", RZO order)
//   BDP      ku  designation  bpej-code(5 digits)  area
//   BUD      ku  bud-id  number-text("č.p. 12"|"č.e. 3"|"bez čp/če")  lv  parcel-designations(",")  typbud  zpvybu
//   BUDPART  ku  bud-id  part-of-municipality-name (CASOBC of the building)
//   JED      ku  jed-id  unit-number-as-written  bud-id  lv  share(num/den)
//   OWN      ku  lv  vla-id  subject-id  right-type  share(num/den, "" when none)  subject-type  partner1-id  partner2-id
//   JPV      ku  jpv-id  right-type  section(TYPRAV SEKCE)  entitled-side  burdened-side  tel-lv  listin-ids(",")
//              a side is a "," list of PAR:<designation>@<lv>, BUD:<bud-id>@<lv>,
//              JED:<jed-id>@<lv>, OS:<subject-id>; a right against persons (its
//              sides only OS: items) of the shared subjects has a line
//              in every territory where they hold ownership (directly or as SJM
//              partner) as well
//   LISTIN   ku  listin-id  typlis-code  dul-codes(";")  rizeni-id  rizeni-designation  lvs(";")  number  polvz
//              lvs: the LVs of the parcels and units that its RL rows name, and of
//              both sides of the rights that its RL rows name, in order of arrival;
//              number: as the LV extract shows it, register prefix (ZKRATKA), a blank,
//              the maker's number and "/" the year's last two digits ("OSPT 12 12 D-345/07");
//              polvz: the PolVZ number of its note ("POLVZ:12/2007"), "" without one
//   RIZENI   ku  rizeni-id  designation(type-number/yyyy)  territories-of-RIZKU(";")  territories(";")
//              territories: those of its RIZKU rows, and the territory whose
//              records (parcels, BPEJ parts, protections, buildings, units,
//              LVs, ownership, rights, documents through their links, objects
//              naming a record of the file) name it, and those where the
//              shared subjects of its rights against persons hold ownership;
//              "" when nothing places it: an import of several territories
//              stores it in none
//   SUBJ     subject-id  type(OFO|OPO|BSM)  charos  name  identity(RČ as 123456/7890 or IČO 8 digits[-supplement])
//              partner1-id  partner2-id  territories-where-it-holds-ownership(";", directly or as SJM partner)
//   CHANGE   ku  kind  object  detail        (version 2, as on standard output)
//   DANGLING block  field  id                (a deliberately missing record, see below)
//
// Deliberate dangling keys: records name proceedings (RIZENI_ID_VZNIKU and
// RIZENI_ID of documents) and documents (RL.LISTIN_ID) that the file lacks, as
// real exports do. Every such ID satisfies isDeliberatelyMissing(); all other
// foreign keys point at records of the file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velan::vfkgen {

enum class Encoding { Latin2, Cp1250, Utf8 };
enum class Format { V32, V60 };

struct Options {
  std::string out;
  int territories = 3;
  int parcels = 400;
  std::uint64_t seed = 1;
  int version = 1;
  Format format = Format::V32;
  Encoding encoding = Encoding::Latin2;
  bool encodingGiven = false;  // false: the format's own encoding
  bool anonymised = false;
  bool realMix = false;        // the record mix of real exports (see above)
  bool awkwardLast = false;    // the last territory of awkward keys (see above)
  bool bareLast = false;       // the last territory without buildings, units, BPEJ parts (see above)
  bool longOwner = false;      // a buyer of a very long name and address (see above)
  int only = 0;                // 1..territories: that territory alone (see above); 0 all
  std::vector<std::string> damage;  // kinds of damage written on purpose (see above)
  std::string truth;           // empty: no ground-truth file
};

struct Result {
  std::vector<std::pair<std::string, std::uint64_t>> blockCounts;  // in file order
  std::vector<std::string> changes;  // "ku\tkind\tobject\tdetail"
  std::uint64_t bytes = 0;
};

// Parses the command line (without the program name). On a mistake returns
// false and puts a Czech message into error.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// Writes the exchange file (and the truth file). Throws std::runtime_error
// with a Czech message when a file cannot be written.
Result generate(const Options& options);

// True for the IDs of proceedings and documents that records name on purpose
// although the file does not hold them.
bool isDeliberatelyMissing(std::uint64_t id);

// Numeric form of a proceeding or document ID written in the file (0 when
// the text is not a plain number).
std::uint64_t parseId(const std::string& text);

}  // namespace velan::vfkgen
