#pragma once
// Section rows of one LV (title deed) of a loaded table set: parcels and
// units (B), the LV's document links, rights and notes (B1, C, D), documents
// (E) and soil-quality parts (F). Section A comes from owners.h.
//
// Result tables are store::Table objects indexed (column, row), rows counted
// from 0, with the named columns of store/result_columns.h (Par, D, E, Bo);
// the list below is their order. Every cell is text (whole numbers as
// decimal text). A table with no
// rows is the single empty cell unless a routine says otherwise.
//
// matPar, parcels of section B (19 columns), PAR table order:
//   0 kind code  1 stem  2 subdivision  3 part  4 area  5 PAR 17  6 land type
//   7 protection codes  8 land use  9 BPEJ codes  10 building row (PAR 26)
//   11 PAR row  12 LV of the parcel  13 LV of the building on the parcel
//   (empty when no building is linked)  14 linked parcel number  15, 16 ""
//   17 PolVZ (PAR 5)  18 PAR row, negated for an object of a proceeding
// matD, rights and notes of B1, C and D (14 columns), JPV table order:
//   0 LISTIN rows of the right's documents, ","-list in RL order
//   1 right-type code (its row in matTypyPrav)  2 text  3 proceedings
//   4, 5 parcel keys entitled / burdened  6, 7 building names entitled /
//   burdened ("č.p. 12", "č.e. 3", "bez čp/če")  8, 9 units entitled /
//   burdened: unit designation ("26/1") "|" share numerator "|" denominator
//   10, 11 subject rows entitled / burdened  12 JPV rows  13 "B1" or ""
//   Columns 4 to 12 are ","-lists once rows are merged.
// matE, documents of section E (11 columns), order of their first RL row:
//   0 LISTIN row  1 subject rows  2 LISTIN 2  3 document type text
//   4 LISTIN 14  5 proceedings  6 document number (documentNumber)  7 parcel keys
//   8 building names  9 position of the first RL row  10 ""
// matBo, BPEJ parts of section F (9 columns), BDP table order:
//   0 kind code  1 stem  2 subdivision;part  3 PolVZ  4 BPEJ code  5 area
//   6 parcel row  7, 8 ""
#include <string>

#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::store {

// Name of a building: "č.p. " or "č.e. " (building type 2) and its house
// number; "bez čp/če" when it has no number.
std::string NazevBudovy(const Table& bud, int row);

// Number of document `row` of a LISTIN table as the extract shows it: the
// register prefix (the column the import appends, ZKRATKA of the file), a
// blank and the maker's number (PORADOVE_CISLO_ZHOTOVITELE), then "/" and
// the last two digits of the year of ROK_ZHOTOVITELE when that is a date:
// "RI 1065/91", "168 EX 1787/16". Parts the record lacks are left out; empty
// for a row outside the table.
std::string documentNumber(const Table& listin, int row);

// Designation of a unit "house/unit". The stored unit number is split by the
// house number of the unit's building (house × 10000 + unit, or × 1000);
// without a linked building a number of five digits or more is split at
// 10000, a shorter one at 1000. A number that is not numeric is returned as
// stored.
std::string CisloJednotky(const TableSet& set, int jedRow);

// Parcels of section B: those standing on the LV and those carrying a
// building of the LV. Returns the flag: 1 when none (single empty cell).
int ParcelyLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matPar);

// Units of the LV with every JED column (single empty cell when none).
Table JednotkyLV(const std::string& lv, const TableSet& set, const LvIndexes& ix);

// RL rows of the LV with every RL column; column 1 holds the LV itself.
Table VyberRL(const std::string& lv, const TableSet& set, const LvIndexes& ix);

// True when a parcel or building of right `jpvRow` (entitled or burdened)
// belongs to the LV.
bool JeNemovitostLV(const std::string& lv, int jpvRow, const TableSet& set);

// Rights and notes (matD) and documents (matE) of the LV. `matObOrg` are the
// owner rows of the same LV and set (DoplnVlastniky); `matRadkyRL` are its RL
// rows (VyberRL), whose column 5 gets the proceedings designation of the
// documents. The table set is not changed. A missing code list or caption
// leaves only the cell concerned empty. Proceedings are looked up in
// `proceedings` (with its indexes) when given, else in `set` (each table set
// holds the proceedings of its own version).
struct ProceedingsSource {
  const TableSet* set = nullptr;
  const LvIndexes* ix = nullptr;
};
void PravaLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav,
             const CodeListCollection& colCiselniky1, const Table& matObOrg, Table& matRadkyRL, Table& matD,
             Table& matE, ProceedingsSource proceedings = {});

// BPEJ parts of the LV's parcels. Returns the flag: 1 when none (then one
// row of nine empty cells).
int VyberDilyBPEJ(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matBo);

// Section letter of a matD row's right type ("B1" for a marked row).
std::string SekceRadku(const Table& matD, int row, const Table& matTypyPrav);

// Every section of one LV, in the calling order of the LV windows.
struct LvSections {
  Table matRadkyA;      // ownership rows (owners.h, matUV)
  Table matVlastnici;   // owner rows (matObOrg)
  Table matParcelyLV;   // matPar
  Table matRadkyRL;
  Table matRadkyBCD;    // matD
  Table matRadkyE;      // matE
  Table matJednotkyLV;
  Table matDilyBPEJ;    // matBo
  int flagA = 1, flagB = 1, flagF = 1;
  // Rows per section (0 for an empty section).
  int rowsA() const;
  int rowsB() const;
  int rowsUnits() const;
  int rowsE() const;
  int rowsF() const;
  // matD rows of a section: "B1" (marked rows and section-B types), "C", "D".
  int rowsOfSection(const std::string& section, const Table& matTypyPrav) const;
};

LvSections VyberSekceLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav,
                        const CodeListCollection& colCiselniky1, ProceedingsSource proceedings = {});

}  // namespace velan::store
