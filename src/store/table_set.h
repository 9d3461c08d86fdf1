#pragma once
// A table set: the in-memory tables of one loaded version of a territory.
// Set 1 holds the chosen version and serves every query; set 2 holds the
// second version of a comparison. Both are TableSet objects; the members
// keep the names of the tables of set 1 (matTabPAR of set 2 is what the
// comparisons call matTabPAR2).
//
// Tables are indexed (field, record), records 1..R, and column n is field n
// (named in store/columns.h: set.matTabPAR.at(col::PAR::CISLO_LV, r))
// of the stored record; fields the loader does not decode exist and stay
// empty. A section that the query file lacks is the empty table (one empty
// cell, lastRecord() == 0), never a table of another territory.
//
// Access from the data routines:
//   const TableSet& s = session.sada1;
//   for (int r = 1; r <= s.matTabPAR.lastRecord(); ++r) s.matTabPAR.at(col::PAR::KMENOVE_CISLO_PAR, r) ...
//   int k = BinSearchStr(s.OPSUB, id);          // ID lookup (store/sorting.h)
//   if (k >= 0) row = s.OPSUB.record(k);
//   int k = BinSearchDbl(s.dblCislaLV, lv);     // LV existence, s.dblCislaLV.record(k) = TEL row
#include <cstdint>
#include <string>

#include "store/sorting.h"
#include "store/table.h"

namespace velan::store {

struct TableSet {
  // Tables by section code (store_layout.h, table_no).
  Table matTabPAR;     // 1 parcels
  Table matTabBUD;     // 2 buildings (column 10: key of the parcel under it)
  Table matTabRZO;     // 3 protection records
  Table matTabJED;     // 4 units
  Table matTabBDP;     // 5 BPEJ parts (column 0: parcel ID + BPEJ code)
  Table matTabOPSUB;   // 6 entitled subjects
  Table matTabVLA;     // 7 ownership
  Table matTabTEL;     // 8 title deeds (LV)
  Table matTabJPV;     // 9 rights
  Table matTabLISTIN;  // 10 documents
  Table matTabLDU;     // 11 (never written by the import)
  Table matTabRL;      // 12 document-to-right links
  Table matTabRIZENI;  // 13 proceedings
  Table matTabOBJRIZ;  // 14 proceeding marks (the rows that pass the mark test)

  // ID indexes: column 0 sorted as text with the record permutation.
  // Built in every mode: OPSUB, RIZENI, BDP. Built for set 1 only in
  // two-version mode, always for set 2: PAR, BUD, VLA, JPV, LISTIN.
  StrKeyIndex PAR;      // strPARID / lngPARSeq
  StrKeyIndex BUD;      // strBUDID / lngBUDSeq
  StrKeyIndex OPSUB;    // strOPSUBID / lngOPSUBSeq
  StrKeyIndex VLA;      // strVLAID / lngVLASeq
  StrKeyIndex JPV;      // strJPVID / lngJPVSeq
  StrKeyIndex LISTIN;   // strLISTINID / lngLISTINSeq
  StrKeyIndex RIZENI;   // strRIZENIID / lngRIZENISeq
  StrKeyIndex BDP;      // strBDPID / lngBDPSeq (on the rewritten column 0)

  // LV numbers: TEL field 8 of every record as a number (0 when empty),
  // sorted; record(k) is the TEL record (dblCislaLV / lngTELSeq).
  DblKeyIndex dblCislaLV;

  // Parcel numbering of the territory: 2 when a PAR record has field 11
  // equal to "1", else 1.
  int intCislovaniPAR = 1;

  // What the set holds: territory code and version id (empty for an undated
  // version); code 0 when nothing is loaded.
  std::int64_t kodKU = 0;
  std::string verze;

  // The table of a section code 1..14; throws std::out_of_range otherwise.
  Table& table(int code);
  const Table& table(int code) const;

  // Erases every table, index and value (the set holds nothing afterwards).
  void clear();
  // True when no table holds a record.
  bool empty() const;
  // Rough memory held by the set's tables and indexes, in bytes.
  std::size_t memoryBytes() const;
};

// Erases table set 1 / set 2 before a load. Everything the previous
// territory left goes: every table (also proceedings and proceeding marks),
// every index and the LV numbers, so nothing of it can show up in the next.
void SmazTabulky(TableSet& sada1);
void SmazTabulky2(TableSet& sada2);

// Fix-ups of a loaded set.
// BDP column 0 := ID of the BDP record's parcel (the PAR row in BDP field 6)
// followed by the BPEJ code (BDP field 7).
void KlicBDP(Table& bdp, const Table& par);
// PAR field 1 := the stored protection codes (field 3); field 3 := every
// protection code that the RZO records give the parcel (RZO field 8 names it
// by record number or by ID), joined by ";" without repeats, in RZO order.
void DoplnOchranu(Table& par, const Table& rzo);
// BUD field 10 := parcel key of the parcel that the building stands on.
void DoplnKlicBudov(const Table& par, Table& bud);
// Units: LV (field 12) and building record (field 7, where it is empty or
// the "0" of an unresolved link) from the RL records, else the building whose
// house number is the unit number / 10000, else the unit number / 1000.
void DoplnJednotky(TableSet& set);
// LV numbers of the set from its TEL table.
void IndexLV(TableSet& set);

}  // namespace velan::store
