#pragma once
// Named columns of the store's tables.
//
// Every table of the store keeps the fields of its exchange-file block in
// the block's own order (the order of its "&B" header): column n of a
// stored record is field n of the block. Each table below lists those
// fields once, by the exchange file's field names, newest format first
// (later formats only append fields, so a shorter file fills a prefix and
// the columns beyond its last field stay empty). From that one list come
// both the column indexes (an unscoped enum, so `col::PAR::TEL_ID` is an
// int) and the names (`col::PAR::kNames[col::PAR::TEL_ID] == "TEL_ID"`);
// they cannot drift apart.
//
// Several fields hold, in the store, something the import or the loader
// derived in place of the file's value (a row number instead of an ID, an
// LV number instead of a title-deed ID, a list, a designation). Those get a
// second, descriptive name beside the field name, declared right after the
// list: readers of the store use the descriptive name, the import takes the
// file's field by its field name and writes the derived value under the
// descriptive one.
//
//   using C = store::col::PAR;
//   const std::string& lv = par.get(C::CISLO_LV, r);      // field 24 (TEL_ID)
//   const std::string& stem = par.get(C::KMENOVE_CISLO_PAR, r);
//
// Common tables (tt16 .. tt21) and the all-territory tables (tt.d05 = BDP,
// tt.d06 = OPSUB, 33 columns) use the same lists. The start-up tables of the
// session (matTabKU, matOkresy, matOkresObec, matSeznamKU) have layouts of
// their own, named at the end. Result tables of the data routines are
// named in store/result_columns.h.
#include <array>
#include <span>
#include <string_view>

namespace velan::store::col {

#define VELAN_COLUMN_ENUM(name) name,
#define VELAN_COLUMN_NAME(name) #name,
// Declares the column enum (with kCount) and the names of a field list.
#define VELAN_COLUMNS(LIST)             \
  enum : int { LIST(VELAN_COLUMN_ENUM) kCount }; \
  static constexpr std::array<std::string_view, kCount> kNames{LIST(VELAN_COLUMN_NAME)};

// The fields every dated record of the cadastre begins with.
#define VELAN_DATED(X) \
  X(STAV_DAT) X(DATUM_VZNIKU) X(DATUM_ZANIKU) X(PRIZNAK_KONTEXTU) X(RIZENI_ID_VZNIKU) X(RIZENI_ID_ZANIKU)

// ---- query-file sections 1 to 14 ----

#define VELAN_PAR(X)                                                                                         \
  X(ID) VELAN_DATED(X) X(PKN_ID) X(PAR_TYPE) X(KATUZE_KOD) X(KATUZE_KOD_PUV) X(DRUH_CISLOVANI_PAR)             \
  X(KMENOVE_CISLO_PAR) X(ZDPAZE_KOD) X(PODDELENI_CISLA_PAR) X(DIL_PARCELY) X(MAPLIS_KOD) X(ZPURVY_KOD)         \
  X(DRUPOZ_KOD) X(ZPVYPA_KOD) X(TYP_PARCELY) X(VYMERA_PARCELY) X(CENA_NEMOVITOSTI) X(DEFINICNI_BOD_PAR)        \
  X(TEL_ID) X(PAR_ID) X(BUD_ID) X(IDENT_BUD) X(SOUCASTI) X(PS_ID) X(IDENT_PS)
// Parcels (section 1).
struct PAR {
  VELAN_COLUMNS(VELAN_PAR)
  // The protection codes stored by the import (the loader moves them here
  // from KODY_OCHRANY before it fills that with the RZO codes).
  static constexpr int KODY_OCHRANY_ULOZENE = STAV_DAT;
  // ";"-list of protection codes.
  static constexpr int KODY_OCHRANY = DATUM_ZANIKU;
  // LV number of the building on the parcel (when the parcel links one).
  static constexpr int CISLO_LV_BUDOVY = PRIZNAK_KONTEXTU;
  // Designation of the proceeding ("PolVZ").
  static constexpr int OZNACENI_RIZENI = RIZENI_ID_VZNIKU;
  // Number of the parcel of the former land register ("12/3").
  static constexpr int CISLO_PKN = PKN_ID;
  // Designation of the map sheet.
  static constexpr int MAPOVY_LIST = MAPLIS_KOD;
  // ","-list of the parcel's BPEJ codes.
  static constexpr int KODY_BPEJ = DEFINICNI_BOD_PAR;
  // LV number of the parcel.
  static constexpr int CISLO_LV = TEL_ID;
  // Row of the building standing on the parcel.
  static constexpr int RADEK_BUD = BUD_ID;
};

#define VELAN_BUD(X)                                                                                   \
  X(ID) VELAN_DATED(X) X(TYPBUD_KOD) X(CAOBCE_KOD) X(CISLO_DOMOVNI) X(CENA_NEMOVITOSTI) X(ZPVYBU_KOD) \
  X(TEL_ID) X(DOCASNA_STAVBA) X(JE_SOUCASTI) X(PS_ID)
// Buildings (section 2).
struct BUD {
  VELAN_COLUMNS(VELAN_BUD)
  // ";"-list of the LV numbers of the parcels under the building.
  static constexpr int SEZNAM_LV_PARCEL = PRIZNAK_KONTEXTU;
  // Parcel key of the parcel the building stands on (filled by the loader).
  static constexpr int KLIC_PARCELY = CENA_NEMOVITOSTI;
  // LV number of the building.
  static constexpr int CISLO_LV = TEL_ID;
};

#define VELAN_RZO(X) X(ID) VELAN_DATED(X) X(ZPOCHR_KOD) X(PAR_ID) X(BUD_ID) X(JED_ID) X(PS_ID)
// Protection of parcels, buildings and units (section 3).
struct RZO {
  VELAN_COLUMNS(VELAN_RZO)
  static constexpr int CISLO_LV = STAV_DAT;  // LV of the unit, building or parcel
  static constexpr int RADEK_PAR = PAR_ID;
  static constexpr int RADEK_BUD = BUD_ID;
  static constexpr int RADEK_JED = JED_ID;
};

#define VELAN_JED(X)                                                                                       \
  X(ID) VELAN_DATED(X) X(BUD_ID) X(TYPJED_KOD) X(CISLO_JEDNOTKY) X(CENA_NEMOVITOSTI) X(ZPVYJE_KOD) X(TEL_ID) \
  X(PODIL_CITATEL) X(PODIL_JMENOVATEL) X(POPIS)
// Units (section 4).
struct JED {
  VELAN_COLUMNS(VELAN_JED)
  static constexpr int RADEK_BUD = BUD_ID;  // row of the unit's building
  static constexpr int CISLO_LV = TEL_ID;
};

#define VELAN_BDP(X) VELAN_DATED(X) X(PAR_ID) X(BPEJ_KOD) X(VYMERA)
// Soil-quality (BPEJ) parts (section 5, and the all-territory table tt.d05).
// The import replaces fields 0 to 6 by data of the part's parcel.
struct BDP {
  VELAN_COLUMNS(VELAN_BDP)
  // Territory code; after loading: the parcel's ID followed by the BPEJ code.
  static constexpr int KATUZE_KOD = STAV_DAT;
  static constexpr int KLIC = STAV_DAT;
  static constexpr int CISLO_LV = DATUM_VZNIKU;       // LV number of the parcel
  static constexpr int KMENOVE_CISLO = DATUM_ZANIKU;  // parcel number
  static constexpr int PODDELENI_A_DIL = PRIZNAK_KONTEXTU;  // subdivision ";" part
  static constexpr int OZNACENI_RIZENI = RIZENI_ID_VZNIKU;
  // The parcel's PAR_TYPE;DRUH_CISLOVANI_PAR;ZDPAZE_KOD;PODDELENI_CISLA_PAR;
  // ZPVYPA_KOD;row of its building;IDENT_BUD.
  static constexpr int UDAJE_PARCELY = RIZENI_ID_ZANIKU;
  static constexpr int RADEK_PAR = PAR_ID;
};

#define VELAN_OPSUB(X)                                                                                        \
  X(ID) VELAN_DATED(X) X(ID_JE_1_PARTNER_BSM) X(ID_JE_2_PARTNER_BSM) X(ID_ZDROJ) X(OPSUB_TYPE) X(CHAROS_KOD)   \
  X(ICO) X(DOPLNEK_ICO) X(NAZEV) X(NAZEV_U) X(RODNE_CISLO) X(TITUL_PRED_JMENEM) X(JMENO) X(JMENO_U) X(PRIJMENI) \
  X(PRIJMENI_U) X(TITUL_ZA_JMENEM) X(CISLO_DOMOVNI) X(CISLO_ORIENTACNI) X(NAZEV_ULICE) X(CAST_OBCE) X(OBEC)     \
  X(OKRES) X(STAT) X(PSC) X(MESTSKA_CAST) X(CP_CE) X(DATUM_VZNIKU2) X(RIZENI_ID_VZNIKU2) X(KOD_ADRM)           \
  X(ID_NADRIZENE_PO)
// Entitled subjects (section 6, and the all-territory table tt.d06 with its
// first 33 columns).
struct OPSUB {
  VELAN_COLUMNS(VELAN_OPSUB)
  static constexpr int KATUZE_KOD = STAV_DAT;              // territory of the row
  static constexpr int SEZNAM_LV = DATUM_VZNIKU;           // ";"-list of LVs with a share
  static constexpr int SEZNAM_RIZENI = RIZENI_ID_VZNIKU;   // ";"-list of proceedings
};

#define VELAN_VLA(X)                                                                                     \
  X(ID) VELAN_DATED(X) X(OPSUB_ID) X(TYPRAV_KOD) X(TEL_ID) X(PODIL_CITATEL) X(PODIL_JMENOVATEL)          \
  X(DATUM_VZNIKU2) X(RIZENI_ID_VZNIKU2) X(PAR_ID) X(BUD_ID) X(JED_ID) X(PS_ID)
// Ownership (section 7).
struct VLA {
  VELAN_COLUMNS(VELAN_VLA)
  static constexpr int OZNACENI_RIZENI = RIZENI_ID_VZNIKU;
  static constexpr int RADEK_OPSUB = OPSUB_ID;  // row of the subject
  static constexpr int CISLO_LV = TEL_ID;
};

#define VELAN_TEL(X) X(ID) VELAN_DATED(X) X(KATUZE_KOD) X(CISLO_TEL)
// Title deeds, LV (section 8).
struct TEL {
  VELAN_COLUMNS(VELAN_TEL)
  static constexpr int OZNACENI_RIZENI = RIZENI_ID_VZNIKU;
};

#define VELAN_JPV(X)                                                                                         \
  X(ID) VELAN_DATED(X) X(PAR_ID_PRO) X(BUD_ID_PRO) X(JED_ID_PRO) X(PAR_ID_K) X(BUD_ID_K) X(JED_ID_K)          \
  X(TYPRAV_KOD) X(POPIS_PRAVNIHO_VZTAHU) X(TEL_ID) X(OPSUB_ID_PRO) X(OPSUB_ID_K) X(PODIL_POHLEDAVKA) X(HJPV_ID) \
  X(DATUM_VZNIKU2) X(RIZENI_ID_VZNIKU2) X(OPSUB_ID_2_PRO) X(PS_ID_PRO) X(POPIS2) X(PORADI_CAS) X(PORADI_TEXT)   \
  X(DATUM_UKONCENI) X(PS_ID_K)
// Rights (section 9). "PRO": the entitled side, "K": the burdened side.
struct JPV {
  VELAN_COLUMNS(VELAN_JPV)
  // Designation of the proceeding followed by its note.
  static constexpr int RIZENI = PRIZNAK_KONTEXTU;
  static constexpr int SEZNAM_LV_PRO = RIZENI_ID_VZNIKU;  // ";"-list, entitled side
  static constexpr int SEZNAM_LV_K = RIZENI_ID_ZANIKU;    // ";"-list, burdened side
  static constexpr int RADEK_PAR_PRO = PAR_ID_PRO;
  static constexpr int RADEK_BUD_PRO = BUD_ID_PRO;
  static constexpr int RADEK_JED_PRO = JED_ID_PRO;
  static constexpr int RADEK_PAR_K = PAR_ID_K;
  static constexpr int RADEK_BUD_K = BUD_ID_K;
  static constexpr int RADEK_JED_K = JED_ID_K;
  static constexpr int RADEK_TEL = TEL_ID;
  static constexpr int RADEK_OPSUB_PRO = OPSUB_ID_PRO;
  static constexpr int RADEK_OPSUB_K = OPSUB_ID_K;
};

#define VELAN_LISTIN(X)                                                                                      \
  X(ID) X(TYPLIST_KOD) X(POPIS) X(OBSAH) X(STRAN) X(DATUM_VYHOTOVENI) X(ZHOTOVITEL)                           \
  X(PORADOVE_CISLO_ZHOTOVITELE) X(ROK_ZHOTOVITELE) X(DOPLNENI_ZHOTOVITELE) X(ZKRATKA) X(RIZENI_ID)           \
  X(ZMENA_PRAV_VZTAHU) X(DATUM_PRAV_MOCI) X(DATUM_VYKONATELNOSTI) X(DATUM_HIST_OD) X(DATUM_HIST_DO)          \
  X(CENA_Z_LISTINY) X(MENA_KOD) X(PRARES_KOD_OWN) X(PRARES_KOD_EDIT)
// Documents (section 10). The import appends one column after the file's
// last field: the register prefix as read (zkratkaRejstriku()).
struct LISTIN {
  VELAN_COLUMNS(VELAN_LISTIN)
  // First letter of the proceeding's type.
  static constexpr int PISMENO_RIZENI = ZKRATKA;
  // ";"-list of the LVs the document concerns (or "a"/"n" as read).
  static constexpr int SEZNAM_LV = ZMENA_PRAV_VZTAHU;
  // ";"-list of the document's LDU codes.
  static constexpr int KODY_LDU = DATUM_VYKONATELNOSTI;
  // Column of the register prefix: the last column of a loaded table.
  template <class T>
  static int zkratkaRejstriku(const T& listin) { return listin.lastField(); }
};

#define VELAN_LDU(X) X(LISTIN_ID) X(DUL_KOD) X(CREATE_DATE)
// Further data of documents (section 11; the import writes none).
struct LDU {
  VELAN_COLUMNS(VELAN_LDU)
};

#define VELAN_RL(X) \
  X(ID) VELAN_DATED(X) X(LISTIN_ID) X(PAR_ID) X(BUD_ID) X(JED_ID) X(OPSUB_ID) X(JPV_ID) X(DATUM_VZNIKU2) \
  X(RIZENI_ID_VZNIKU2) X(PS_ID)
// Links of documents to rights and objects (section 12).
struct RL {
  VELAN_COLUMNS(VELAN_RL)
  static constexpr int SEZNAM_LV = STAV_DAT;  // ";"-list of the LVs of the row
  static constexpr int OZNACENI_RIZENI = RIZENI_ID_VZNIKU;
  static constexpr int RADEK_LISTIN = LISTIN_ID;
  static constexpr int RADEK_PAR = PAR_ID;
  static constexpr int RADEK_BUD = BUD_ID;
  static constexpr int RADEK_JED = JED_ID;
  static constexpr int RADEK_OPSUB = OPSUB_ID;
  static constexpr int RADEK_JPV = JPV_ID;
};

#define VELAN_RIZENI(X)                                                                                     \
  X(ID) X(TYPRIZ_KOD) X(PORADOVE_CISLO) X(ROK) X(STAV) X(FUNKCE_KOD) X(TYPOPE_KOD) X(FUNKCE_KOD_VYZNAMNA)   \
  X(TYPOPE_KOD_VYZNAMNA) X(UZISYS_USERNAME) X(UZIROL_NAZEV) X(OSVOBOZENO) X(HODNOTA_KOLKU) X(DATUM) X(DATUM2) \
  X(POPIS) X(DATUM_UZAVRENI) X(PRARES_KOD)
// Proceedings (section 13).
struct RIZENI {
  VELAN_COLUMNS(VELAN_RIZENI)
  static constexpr int OZNACENI = FUNKCE_KOD;     // designation "V-1234/2005"
  static constexpr int PRACOVISTE = PRARES_KOD;   // workplace of the proceeding
};

#define VELAN_OBJRIZ(X)                                                                                    \
  X(ID) X(RIZENI_ID) X(PAR_ID) X(BUD_ID) X(JED_ID) X(DATUM_PLOMBY) X(DATUM_ODSTRANENI_PLOMBY) X(DATUM_HIST_OD) \
  X(DATUM_HIST_DO) X(PS_ID)
// Objects of proceedings (section 14). The import appends two columns after
// the file's last field F: F + 1 the designation of the proceeding, F + 2
// the LV of the object.
struct OBJRIZ {
  VELAN_COLUMNS(VELAN_OBJRIZ)
  static constexpr int RADEK_RIZENI = RIZENI_ID;
  static constexpr int RADEK_PAR = PAR_ID;  // only when the parcel has an LV
  static constexpr int RADEK_BUD = BUD_ID;  // only when the building has an LV
};

#define VELAN_RIZKU(X) X(KATUZE_KOD) X(RIZENI_ID)
struct RIZKU {
  VELAN_COLUMNS(VELAN_RIZKU)
};

// ---- common tables tt16 .. tt21 ----

#define VELAN_TYPRAV(X)                                                                                     \
  X(KOD) X(TPR_KOD) X(NAZEV) X(VLASTNICTVI) X(PRO_OS) X(PRO_NEMOVITOST) X(K_NEMOVITOSTI) X(PLATNOST_OD) \
  X(SEKCE) X(PLATNOST_DO) X(VLVZTAH) X(K_OS) X(PODIL_VERITELE) X(PORADI)
// Right types (tt16; matTypyPrav keeps these columns with the code as row).
struct TYPRAV {
  VELAN_COLUMNS(VELAN_TYPRAV)
};

#define VELAN_MAPLIS(X) X(ID) X(OZNACENI_MAPOVEHO_LISTU) X(PLATNOST_OD) X(PLATNOST_DO) X(MAPA)
struct MAPLIS {  // map sheets (tt17)
  VELAN_COLUMNS(VELAN_MAPLIS)
};

#define VELAN_KATUZE(X) X(KOD) X(OBCE_KOD) X(NAZEV) X(PLATNOST_OD) X(PLATNOST_DO) X(CISLO) X(CISELNA_RADA)
struct KATUZE {  // cadastral territories (tt18)
  VELAN_COLUMNS(VELAN_KATUZE)
};

#define VELAN_CASOBC(X) X(KOD) X(OBCE_KOD) X(NAZEV) X(PLATNOST_OD) X(PLATNOST_DO)
struct CASOBC {  // parts of municipalities (tt19)
  VELAN_COLUMNS(VELAN_CASOBC)
};

#define VELAN_OBCE(X) X(KOD) X(OKRESY_KOD) X(NAZEV) X(PLATNOST_OD) X(PLATNOST_DO)
struct OBCE {  // municipalities (tt20)
  VELAN_COLUMNS(VELAN_OBCE)
};

#define VELAN_OKRESY(X) X(KOD) X(KRAJE_KOD) X(NAZEV) X(PLATNOST_OD) X(PLATNOST_DO) X(NUTS4) X(NKRAJE_KOD)
struct OKRESY {  // districts (tt21)
  VELAN_COLUMNS(VELAN_OKRESY)
};

// ---- start-up tables of the session (records 1..n) ----

// matTabKU: one row per territory of tt18.
struct TabKU {
  enum : int { OBEC, KOD, PORADI, NAZEV, kCount };
};
// matOkresy: one row per district of tt21 (column 0 unused).
struct Okresy {
  enum : int { KRAJ = 1, POCET_OBCI, NAZEV, KOD, kCount };
};
// matOkresObec: one row per municipality of tt20; row 0 the current
// district (KOD_OKRESU its region, NAZEV/KOD the district's). Column 0 unused.
struct OkresObec {
  enum : int { KOD_OKRESU = 1, PORADI, NAZEV, KOD, kCount };
};
// matSeznamKU: the territory picker's list (rows from 0).
struct SeznamKU {
  enum : int { KOD, PORADI, NAZEV, kCount };
};

// Column names of a table number (store_layout.h, 1..21) in the store's
// column order; empty outside 1..21.
std::span<const std::string_view> columnNames(int tableNumber);

}  // namespace velan::store::col
