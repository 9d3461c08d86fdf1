#pragma once
// Named columns of the result tables of the data routines (owners.h,
// lv_sections.h, right_rows.h, easements.h, parcel_lookup.h). Rows of these
// tables count from 0; every cell is text. Each struct lists the columns in
// the routine's order; kCount is the number of columns (the table's last
// field is kCount - 1). Columns marked "unused" exist and stay empty.
//
//   using U = store::res::UV;
//   const std::string& lv = matRadkyA.at(U::CISLO_LV, r);
//
// Tables that copy whole store records (matJednotkyLV: JED, matRadkyRL: RL)
// use the store's columns (columns.h).
namespace velan::store::res {

// matUV / matRadkyA: the ownership rows of an LV (VyberVlastnictvi,
// completed by DoplnVlastniky).
struct UV {
  enum : int {
    CISLO_LV,        // VLA CISLO_LV
    NEPOUZITO_1,     // unused
    RADEK_OPSUB,     // the person's OPSUB row
    TEXT,            // owner text (the proceeding designation until DoplnVlastniky)
    TYP_OS,          // subject type (OFO, OPO, BSM)
    IDENTITA,        // birth number or IČO (first partner's for a pair)
    NEPOUZITO_6,     // unused
    PODIL,           // share "numerator/denominator"
    IDENTITA_2,      // second partner's birth number of a pair
    KOD_PRAVA,       // right-type code (VLA TYPRAV_KOD)
    TEXT_PARTNER_1,  // first partner's text when the partners' addresses differ
    TEXT_PARTNER_2,  // second partner's text likewise
    kCount
  };
};

// matObOrg / matVlastnici: owner rows (DoplnVlastniky, UdajeVlastnika,
// HledejVlastnika).
struct ObOrg {
  enum : int {
    IDENTITA,      // birth number or IČO (first partner's for a pair)
    PRIZNAK_SJM,   // pair mark (OPSUB CHAROS_KOD)
    TEXT,          // owner text with address
    IDENTITA_2,    // second partner's birth number
    TYP_OS,        // subject type
    RADEK_OPSUB,   // the person's OPSUB row
    RADKY_VLASTNICTVI,  // owner search only: ";"-list of its ownership rows
    kCount
  };
};

// Ownership rows of an owner search (HledejVlastnika).
struct HledaneVlastnictvi {
  enum : int {
    CISLO_LV = 0,
    RADEK_VLASTNIKA = 2,  // row in the search's owner rows
    OZNACENI_RIZENI = 6,  // VLA OZNACENI_RIZENI
    PODIL = 7,
    KOD_PRAVA = 9,
    kCount = 10
  };
};

// matPar / matParcelyLV: parcels of section B (ParcelyLV).
struct Par {
  enum : int {
    DRUH,             // parcel kind code (DruhCislaPar)
    KMENOVE_CISLO,    // stem number
    PODDELENI,        // subdivision
    DIL,              // part
    VYMERA,           // area
    ZPURVY_KOD,       // PAR ZPURVY_KOD
    DRUPOZ_KOD,       // land type
    KODY_OCHRANY,     // protection codes
    ZPVYPA_KOD,       // land use
    KODY_BPEJ,        // BPEJ codes
    RADEK_BUD,        // building row (PAR RADEK_BUD)
    RADEK_PAR,        // PAR row
    CISLO_LV,         // LV of the parcel
    CISLO_LV_BUDOVY,  // LV of the building on the parcel (empty without one)
    CISLO_PKN,        // linked parcel number (PAR CISLO_PKN)
    NEPOUZITO_15,     // unused
    NEPOUZITO_16,     // unused
    OZNACENI_RIZENI,  // PolVZ (PAR OZNACENI_RIZENI)
    RADEK_OBJEKTU,    // PAR row, negated for an object of a proceeding
    kCount
  };
};

// matD / matRadkyBCD: rights and notes of sections B1, C and D (PravaLV,
// RightRowBuilder<14>); the easement rows matRadkyC (PravaCKU,
// RightRowBuilder<16>) share columns 0 to 12 and have three of their own.
// Columns PARCELY_PRO to RADEK_JPV are ","-lists once rows merge: a merged
// row names every right it stands for.
struct D {
  enum : int {
    RADKY_LISTIN,   // ","-list of the right's LISTIN rows, in RL order
    TYP_PRAVA,      // right-type code (its row in matTypyPrav)
    TEXT,           // JPV POPIS_PRAVNIHO_VZTAHU
    RIZENI,         // JPV RIZENI (designations and notes)
    PARCELY_PRO,    // parcel keys, entitled side
    PARCELY_K,      // parcel keys, burdened side
    BUDOVY_PRO,     // building names ("č.p. 12", "č.e. 3", "bez čp/če")
    BUDOVY_K,
    JEDNOTKY_PRO,   // units: designation "|" share numerator "|" denominator
    JEDNOTKY_K,
    RADKY_OPSUB_PRO,  // subject rows
    RADKY_OPSUB_K,
    RADEK_JPV,      // JPV rows of the rights the row stands for
    SEKCE_B1,       // 14 columns: "B1" for a row of section B1, else ""
    kCount
  };
};
// The easement rows' own columns (16 columns).
struct C {
  enum : int {
    SEZNAM_LV_PRO = D::SEKCE_B1,  // entitled LV list
    SEZNAM_LV_K,                  // burdened LV list
    ZMENA,                        // change flag of the comparison ("0")
    kCount
  };
};

// matE / matRadkyE: documents of section E (PravaLV).
struct E {
  enum : int {
    RADEK_LISTIN,     // LISTIN row
    RADKY_OPSUB,      // subject rows (","-list)
    POPIS,            // LISTIN POPIS
    TYP_LISTINY,      // document type text
    KODY_LDU,         // LISTIN KODY_LDU
    RIZENI,           // proceedings designation with workplace
    CISLO_LISTINY,    // document number with the year
    PARCELY,          // parcel keys (","-list)
    BUDOVY,           // building names (","-list)
    PORADI_RL,        // position of the document's first RL row
    NEPOUZITO_10,     // unused
    kCount
  };
};

// matBo / matDilyBPEJ: BPEJ parts of section F (VyberDilyBPEJ).
struct Bo {
  enum : int {
    DRUH,            // parcel kind code
    KMENOVE_CISLO,   // parcel number
    PODDELENI_A_DIL, // subdivision ";" part
    OZNACENI_RIZENI, // PolVZ
    KOD_BPEJ,
    VYMERA,
    RADEK_PAR,
    NEPOUZITO_7,     // unused
    NEPOUZITO_8,     // unused
    kCount
  };
};

// matVyberBDP: BPEJ rows of a selection (VyberBDP).
struct VyberBDP {
  enum : int {
    UDAJE_PARCELY,   // BDP UDAJE_PARCELY
    KMENOVE_CISLO,
    PODDELENI_A_DIL,
    OZNACENI_RIZENI,
    VYMERA,
    KOD_BPEJ,
    RADEK_PAR,
    kCount
  };
};

}  // namespace velan::store::res
