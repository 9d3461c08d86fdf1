/*
 * Maps a table number to the field names of that table's column list, in the store's column order,
 * so a caller holding only the number can name each stored column.
 */
#include "store/columns.h"

#include "store/store_layout.h"

namespace velan::store::col {

// The span views a static constexpr kNames array, so it stays valid for the whole run, and index n
// is column n of the table.
std::span<const std::string_view> columnNames(int tableNumber) {
  switch (tableNumber) {
    case table_no::PAR: return PAR::kNames;
    case table_no::BUD: return BUD::kNames;
    case table_no::RZO: return RZO::kNames;
    case table_no::JED: return JED::kNames;
    case table_no::BDP: return BDP::kNames;
    case table_no::OPSUB: return OPSUB::kNames;
    case table_no::VLA: return VLA::kNames;
    case table_no::TEL: return TEL::kNames;
    case table_no::JPV: return JPV::kNames;
    case table_no::LISTIN: return LISTIN::kNames;
    case table_no::LDU: return LDU::kNames;
    case table_no::RL: return RL::kNames;
    case table_no::RIZENI: return RIZENI::kNames;
    case table_no::OBJRIZ: return OBJRIZ::kNames;
    case table_no::RIZKU: return RIZKU::kNames;
    case table_no::TYPRAV: return TYPRAV::kNames;
    case table_no::MAPLIS: return MAPLIS::kNames;
    case table_no::KATUZE: return KATUZE::kNames;
    case table_no::CASOBC: return CASOBC::kNames;
    case table_no::OBCE: return OBCE::kNames;
    case table_no::OKRESY: return OKRESY::kNames;
    // Any number without a case, such as 0 or 22, gets an empty span, so the caller sees zero
    // columns rather than an error.
    default: return {};
  }
}

}  // namespace velan::store::col
