#include "platform/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velan::platform {

namespace {

struct CollatorClose {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator per thread (a search may run on a worker thread): Czech,
// secondary strength, so accents count and letter case does not.
UCollator* czech() {
  thread_local const std::unique_ptr<UCollator, CollatorClose> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("cs", &status);
    if (U_FAILURE(status) || !c) throw std::runtime_error("Česká collace (ICU) není k dispozici.");
    ucol_setStrength(c, UCOL_SECONDARY);
    return std::unique_ptr<UCollator, CollatorClose>(c);
  }();
  return collator.get();
}

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
const std::u16string& utf16(std::string_view utf8, std::u16string& out) {
  out.resize(utf8.size() + 1);
  int32_t length = 0;
  int32_t substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, &substitutions, &status);
  out.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
  return out;
}

}  // namespace

std::string czechKey(std::string_view utf8) {
  thread_local std::u16string text;
  thread_local std::vector<uint8_t> key(64);
  utf16(utf8, text);
  UCollator* c = czech();
  const auto sortKey = [&] {
    return ucol_getSortKey(c, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                           key.data(), static_cast<int32_t>(key.size()));
  };
  int32_t n = sortKey();
  if (n > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(n));
    n = sortKey();
  }
  // The key's length counts its closing 0 byte.
  if (n <= 0) return std::string(1, '\0');
  return std::string(reinterpret_cast<const char*>(key.data()), static_cast<std::size_t>(n));
}

int compareCzech(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = ucol_strcollUTF8(czech(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                              static_cast<int32_t>(b.size()), &status);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

OrderKey& OrderKey::name(std::string_view utf8) {
  key_ += czechKey(utf8);
  return *this;
}

OrderKey& OrderKey::number(std::string_view digits) {
  while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
  if (digits.empty()) {
    key_ += '\xff';
    return *this;
  }
  bool allDigits = true;
  for (char ch : digits) allDigits = allDigits && ch >= '0' && ch <= '9';
  if (!allDigits) {
    key_ += '\xfe';
    key_ += digits;
    key_ += '\0';
    return *this;
  }
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // The count of digits first, so that a longer number is the greater.
  // Past 200 digits the count stays at its top and the digits decide.
  key_ += static_cast<char>(1 + std::min<std::size_t>(digits.size(), 200));
  key_ += digits;
  key_ += '\0';
  return *this;
}

OrderKey& OrderKey::bytes(std::string_view text) {
  key_ += text;
  key_ += '\0';
  return *this;
}

}  // namespace velan::platform
