#pragma once
// Czech alphabetical order, whatever the machine's locale: ICU's collation
// for "cs" (c < č < d, h < ch < i, r < ř < s, s < š < t, z < ž; á, é, í, ó,
// ú, ů, ý, ď, ť, ň count as their base letters first), letter case
// ignored.
//
// Display orders of several parts (a name, then an LV number, then the rest
// of a key) are built as one byte string with OrderKey, whose parts compare
// one after the other: the name by the collator, a number as a number, the
// rest by bytes. A key made of several parts never goes through the
// collator as one text, where digits would outrank the accents.
//
//   rows[i].order = OrderKey().name("Horák Čeněk").number("12").bytes("0").str();
//   std::stable_sort(..., [](auto& a, auto& b) { return a.order < b.order; });
#include <string>
#include <string_view>

namespace velan::platform {

// The collation key of a text: its bytes compare (as std::string does) as
// the Czech collator compares the texts, letter case ignored. It ends with
// one 0 byte and holds no other, so more bytes may follow it.
std::string czechKey(std::string_view utf8);

// -1, 0 or 1 as a comes before, with or after b in Czech order.
int compareCzech(std::string_view a, std::string_view b);

// A display order of parts compared one after the other. Keys that are
// compared with each other are built of the same kinds of parts in the
// same sequence.
class OrderKey {
 public:
  // A name: Czech alphabetical order, letter case ignored.
  OrderKey& name(std::string_view utf8);
  // A number given as its digits (leading zeros and surrounding blanks do
  // not count): numbers in their order; a text that is no number after
  // every number, among such texts by bytes; an empty text last.
  OrderKey& number(std::string_view digits);
  // Bytes as they stand (a text before every longer text it begins).
  OrderKey& bytes(std::string_view text);

  const std::string& str() const& { return key_; }
  std::string str() && { return std::move(key_); }

 private:
  std::string key_;
};

}  // namespace velan::platform
