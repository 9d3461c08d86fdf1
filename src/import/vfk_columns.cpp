/*
 * Defines three per-block tables of store column indices: the columns kept as exact keys, the key
 * fields checked as record names, and the columns a file must carry. It also gives the rules for
 * which column holds a block's own ID and which header fields tell record states apart. Each table
 * is a function-local static built on the first call and returned by reference. Each is indexed by
 * block number, with slot 0 and unlisted blocks as empty lists.
 */
#include "import/vfk_columns.h"

#include <cassert>

#include "store/columns.h"

namespace velan::import {

const std::array<std::vector<int>, block::kCount + 1>& keyColumnTable() {
  namespace c = store::col;
  // Entry k is block k, so inserting or dropping a row shifts every later block onto the wrong
  // columns; after RIZKU only KATUZE's slot has a column.
  static const std::array<std::vector<int>, block::kCount + 1> t = {{
      {},
      {c::PAR::ID, c::PAR::KATUZE_KOD, c::PAR::BUD_ID, c::PAR::KATUZE_KOD_PUV},
      {c::BUD::ID, c::BUD::RIZENI_ID_VZNIKU, c::BUD::TEL_ID},
      {c::RZO::RIZENI_ID_VZNIKU, c::RZO::PAR_ID, c::RZO::BUD_ID, c::RZO::JED_ID},
      {c::JED::ID, c::JED::RIZENI_ID_VZNIKU, c::JED::BUD_ID, c::JED::TEL_ID},
      {c::BDP::PAR_ID},
      {c::OPSUB::ID, c::OPSUB::RIZENI_ID_VZNIKU, c::OPSUB::ID_JE_1_PARTNER_BSM, c::OPSUB::ID_JE_2_PARTNER_BSM,
       c::OPSUB::CHAROS_KOD},
      {c::VLA::RIZENI_ID_VZNIKU, c::VLA::TEL_ID, c::VLA::OPSUB_ID},
      {c::TEL::ID, c::TEL::KATUZE_KOD},
      {c::JPV::ID, c::JPV::RIZENI_ID_VZNIKU, c::JPV::PAR_ID_PRO, c::JPV::BUD_ID_PRO, c::JPV::JED_ID_PRO,
       c::JPV::PAR_ID_K, c::JPV::BUD_ID_K, c::JPV::JED_ID_K, c::JPV::TEL_ID, c::JPV::OPSUB_ID_PRO},
      {c::LISTIN::ID, c::LISTIN::RIZENI_ID},
      {c::LDU::LISTIN_ID},
      {c::RL::RIZENI_ID_VZNIKU, c::RL::LISTIN_ID, c::RL::PAR_ID, c::RL::BUD_ID, c::RL::JED_ID, c::RL::JPV_ID},
      {c::RIZENI::ID},
      {c::OBJRIZ::RIZENI_ID, c::OBJRIZ::PAR_ID, c::OBJRIZ::BUD_ID, c::OBJRIZ::JED_ID},
      {c::RIZKU::KATUZE_KOD, c::RIZKU::RIZENI_ID},
      {},
      {},
      {c::KATUZE::KOD},
      {},
      {},
      {},
  }};
  // Runs on every call, not only when the table is built; with assertions enabled, a block listing
  // more than kMaxKeyColumns (12) columns stops the program.
  for ([[maybe_unused]] const auto& columns : t) assert(columns.size() <= kMaxKeyColumns);
  return t;
}

const std::array<std::vector<int>, block::kCount + 1>& keyFieldTable() {
  namespace c = store::col;
  // Same slot order as keyColumnTable() but not a superset of it: PAR's KATUZE_KOD_PUV and OPSUB's
  // CHAROS_KOD are exact keys but not key fields, the RIZENI_ID_ZANIKU columns are key fields
  // only, and KATUZE's slot is empty here.
  static const std::array<std::vector<int>, block::kCount + 1> t = {{
      {},
      {c::PAR::ID, c::PAR::RIZENI_ID_VZNIKU, c::PAR::RIZENI_ID_ZANIKU, c::PAR::KATUZE_KOD, c::PAR::TEL_ID,
       c::PAR::BUD_ID},
      {c::BUD::ID, c::BUD::RIZENI_ID_VZNIKU, c::BUD::RIZENI_ID_ZANIKU, c::BUD::TEL_ID},
      {c::RZO::ID, c::RZO::RIZENI_ID_VZNIKU, c::RZO::RIZENI_ID_ZANIKU, c::RZO::PAR_ID, c::RZO::BUD_ID, c::RZO::JED_ID},
      {c::JED::ID, c::JED::RIZENI_ID_VZNIKU, c::JED::RIZENI_ID_ZANIKU, c::JED::BUD_ID, c::JED::TEL_ID},
      {c::BDP::RIZENI_ID_VZNIKU, c::BDP::RIZENI_ID_ZANIKU, c::BDP::PAR_ID},
      {c::OPSUB::ID, c::OPSUB::RIZENI_ID_VZNIKU, c::OPSUB::RIZENI_ID_ZANIKU, c::OPSUB::ID_JE_1_PARTNER_BSM,
       c::OPSUB::ID_JE_2_PARTNER_BSM},
      {c::VLA::ID, c::VLA::RIZENI_ID_VZNIKU, c::VLA::RIZENI_ID_ZANIKU, c::VLA::OPSUB_ID, c::VLA::TEL_ID},
      {c::TEL::ID, c::TEL::RIZENI_ID_VZNIKU, c::TEL::RIZENI_ID_ZANIKU, c::TEL::KATUZE_KOD},
      {c::JPV::ID, c::JPV::RIZENI_ID_VZNIKU, c::JPV::RIZENI_ID_ZANIKU, c::JPV::PAR_ID_PRO, c::JPV::BUD_ID_PRO,
       c::JPV::JED_ID_PRO, c::JPV::PAR_ID_K, c::JPV::BUD_ID_K, c::JPV::JED_ID_K, c::JPV::TEL_ID, c::JPV::OPSUB_ID_PRO,
       c::JPV::OPSUB_ID_K},
      {c::LISTIN::ID, c::LISTIN::RIZENI_ID},
      {c::LDU::LISTIN_ID},
      {c::RL::ID, c::RL::RIZENI_ID_VZNIKU, c::RL::RIZENI_ID_ZANIKU, c::RL::LISTIN_ID, c::RL::PAR_ID, c::RL::BUD_ID,
       c::RL::JED_ID, c::RL::OPSUB_ID, c::RL::JPV_ID},
      {c::RIZENI::ID},
      {c::OBJRIZ::RIZENI_ID, c::OBJRIZ::PAR_ID, c::OBJRIZ::BUD_ID, c::OBJRIZ::JED_ID},
      {c::RIZKU::KATUZE_KOD, c::RIZKU::RIZENI_ID},
      {},
      {},
      {},
      {},
      {},
      {},
  }};
  return t;
}

int uniqueIdColumn(int blk) {
  // Slot 0 and OBJRIZ and every block numbered after it get -1, whatever their columns.
  if (blk < 1 || blk >= store::table_no::OBJRIZ) return -1;
  const auto names = store::col::columnNames(blk);
  // Only a first column named exactly "ID" counts, and then the answer is always column 0; a block
  // whose ID column sits elsewhere is treated as having none.
  return !names.empty() && names[0] == "ID" ? 0 : -1;
}

int ownIdColumn(int blk) {
  // Answered before uniqueIdColumn(), which returns -1 for OBJRIZ, so these IDs are required on
  // every record without being checked for repeats.
  if (blk == store::table_no::MAPLIS) return store::col::MAPLIS::ID;
  if (blk == store::table_no::OBJRIZ) return store::col::OBJRIZ::ID;
  return uniqueIdColumn(blk);
}

const std::vector<std::string_view>& validityFields() {
  // Names rather than column numbers, because they are matched against the field names in the
  // file's own header.
  static const std::vector<std::string_view> names = {"STAV_DAT",         "DATUM_VZNIKU",  "DATUM_ZANIKU",
                                                      "PRIZNAK_KONTEXTU", "DATUM_HIST_OD", "DATUM_HIST_DO"};
  return names;
}

const std::array<std::vector<int>, block::kCount + 1>& requiredColumnTable() {
  namespace c = store::col;
  // Unlike the two key tables, every block slot after 0 has entries here, the common tables
  // (TYPRAV, MAPLIS, KATUZE, CASOBC, OBCE, OKRESY) included.
  static const std::array<std::vector<int>, block::kCount + 1> t = {{
      {},
      {c::PAR::ID, c::PAR::RIZENI_ID_VZNIKU, c::PAR::PKN_ID, c::PAR::PAR_TYPE, c::PAR::KATUZE_KOD,
       c::PAR::KATUZE_KOD_PUV, c::PAR::DRUH_CISLOVANI_PAR, c::PAR::KMENOVE_CISLO_PAR, c::PAR::ZDPAZE_KOD,
       c::PAR::PODDELENI_CISLA_PAR, c::PAR::DIL_PARCELY, c::PAR::MAPLIS_KOD, c::PAR::ZPURVY_KOD, c::PAR::DRUPOZ_KOD,
       c::PAR::ZPVYPA_KOD, c::PAR::VYMERA_PARCELY, c::PAR::TEL_ID, c::PAR::PAR_ID, c::PAR::BUD_ID, c::PAR::IDENT_BUD},
      {c::BUD::ID, c::BUD::RIZENI_ID_VZNIKU, c::BUD::TYPBUD_KOD, c::BUD::CISLO_DOMOVNI, c::BUD::ZPVYBU_KOD,
       c::BUD::TEL_ID},
      {c::RZO::RIZENI_ID_VZNIKU, c::RZO::ZPOCHR_KOD, c::RZO::PAR_ID, c::RZO::BUD_ID, c::RZO::JED_ID},
      {c::JED::ID, c::JED::RIZENI_ID_VZNIKU, c::JED::BUD_ID, c::JED::TYPJED_KOD, c::JED::CISLO_JEDNOTKY,
       c::JED::ZPVYJE_KOD, c::JED::TEL_ID, c::JED::PODIL_CITATEL, c::JED::PODIL_JMENOVATEL},
      {c::BDP::RIZENI_ID_VZNIKU, c::BDP::PAR_ID, c::BDP::BPEJ_KOD, c::BDP::VYMERA},
      {c::OPSUB::ID, c::OPSUB::RIZENI_ID_VZNIKU, c::OPSUB::ID_JE_1_PARTNER_BSM, c::OPSUB::ID_JE_2_PARTNER_BSM,
       c::OPSUB::OPSUB_TYPE, c::OPSUB::CHAROS_KOD, c::OPSUB::ICO, c::OPSUB::DOPLNEK_ICO, c::OPSUB::NAZEV,
       c::OPSUB::RODNE_CISLO, c::OPSUB::TITUL_PRED_JMENEM, c::OPSUB::JMENO, c::OPSUB::PRIJMENI,
       c::OPSUB::TITUL_ZA_JMENEM, c::OPSUB::CISLO_DOMOVNI, c::OPSUB::CISLO_ORIENTACNI, c::OPSUB::NAZEV_ULICE,
       c::OPSUB::CAST_OBCE, c::OPSUB::OBEC, c::OPSUB::STAT, c::OPSUB::PSC},
      {c::VLA::ID, c::VLA::RIZENI_ID_VZNIKU, c::VLA::OPSUB_ID, c::VLA::TYPRAV_KOD, c::VLA::TEL_ID,
       c::VLA::PODIL_CITATEL, c::VLA::PODIL_JMENOVATEL},
      {c::TEL::ID, c::TEL::RIZENI_ID_VZNIKU, c::TEL::KATUZE_KOD, c::TEL::CISLO_TEL},
      {c::JPV::ID, c::JPV::RIZENI_ID_VZNIKU, c::JPV::PAR_ID_PRO, c::JPV::BUD_ID_PRO, c::JPV::JED_ID_PRO,
       c::JPV::PAR_ID_K, c::JPV::BUD_ID_K, c::JPV::JED_ID_K, c::JPV::TYPRAV_KOD, c::JPV::POPIS_PRAVNIHO_VZTAHU,
       c::JPV::TEL_ID, c::JPV::OPSUB_ID_PRO, c::JPV::OPSUB_ID_K},
      {c::LISTIN::ID, c::LISTIN::TYPLIST_KOD, c::LISTIN::POPIS, c::LISTIN::DATUM_VYHOTOVENI, c::LISTIN::ZHOTOVITEL,
       c::LISTIN::PORADOVE_CISLO_ZHOTOVITELE, c::LISTIN::ROK_ZHOTOVITELE, c::LISTIN::DOPLNENI_ZHOTOVITELE,
       c::LISTIN::ZKRATKA, c::LISTIN::RIZENI_ID, c::LISTIN::ZMENA_PRAV_VZTAHU, c::LISTIN::DATUM_PRAV_MOCI},
      {c::LDU::LISTIN_ID, c::LDU::DUL_KOD},
      {c::RL::ID, c::RL::RIZENI_ID_VZNIKU, c::RL::LISTIN_ID, c::RL::PAR_ID, c::RL::BUD_ID, c::RL::JED_ID,
       c::RL::OPSUB_ID, c::RL::JPV_ID},
      {c::RIZENI::ID, c::RIZENI::TYPRIZ_KOD, c::RIZENI::PORADOVE_CISLO, c::RIZENI::ROK, c::RIZENI::DATUM,
       c::RIZENI::POPIS},
      {c::OBJRIZ::RIZENI_ID, c::OBJRIZ::PAR_ID, c::OBJRIZ::BUD_ID, c::OBJRIZ::JED_ID, c::OBJRIZ::DATUM_PLOMBY,
       c::OBJRIZ::DATUM_ODSTRANENI_PLOMBY},
      {c::RIZKU::KATUZE_KOD, c::RIZKU::RIZENI_ID},
      {c::TYPRAV::KOD, c::TYPRAV::NAZEV, c::TYPRAV::SEKCE},
      {c::MAPLIS::ID, c::MAPLIS::OZNACENI_MAPOVEHO_LISTU},
      {c::KATUZE::KOD, c::KATUZE::OBCE_KOD, c::KATUZE::NAZEV},
      {c::CASOBC::KOD, c::CASOBC::OBCE_KOD, c::CASOBC::NAZEV},
      {c::OBCE::KOD, c::OBCE::OKRESY_KOD, c::OBCE::NAZEV},
      {c::OKRESY::KOD, c::OKRESY::KRAJE_KOD, c::OKRESY::NAZEV},
  }};
  return t;
}


}  // namespace velan::import
