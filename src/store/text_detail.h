#pragma once
// Small text helpers shared by the store's routines: splitting at a
// separator and the number readers. Texts of the store hold plain decimal
// numbers; the readers accept exactly what the routines need and report
// anything else with a Czech message.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace velan::store::detail {

// Splits at every separator; adjacent separators give empty items, and a
// text without one is a single item. The items view into `text`.
using platform::split;

// Blanks (space, tab) around decimal digits, no sign: the value, or nullopt
// for anything else (also an empty text and a value beyond 64 bits).
std::optional<std::int64_t> parseDigits(std::string_view text);

// Standard text-to-integer conversion: blanks around, an optional sign,
// digits with an optional fraction after a full stop; the fraction is
// rounded to the nearest integer, halves to even. Throws
// std::invalid_argument when the text is not a number and std::out_of_range
// when the value does not fit 32 bits.
std::int32_t textToInt32(std::string_view text);

}  // namespace velan::store::detail
