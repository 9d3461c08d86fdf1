/*
 * Fixes letter case per character by turning UTF-8 into code points and back. UpravJmeno and
 * UpravNazevKU split at single blanks, proper-case the words, then lower-case listed small words.
 * FiltrKlavesy compares a key upper-cased against the upper-cased allowed set.
 */
#include "store/text_utils.h"

#include <array>
#include <vector>

#include "platform/beep.h"
#include "platform/text.h"

namespace velan::store {

namespace {

std::u32string toCodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t pos = 0; pos < s.size();) out.push_back(platform::utf8Next(s, pos));
  return out;
}

std::string toUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) platform::utf8Append(out, c);
  return out;
}

// Upper-cases the character after the first `mark` of the word, unless the
// mark is its last character.
void upperAfterFirst(std::u32string& word, char32_t mark) {
  const std::size_t at = word.find(mark);
  if (at != std::u32string::npos && at + 1 < word.size()) word[at + 1] = platform::upperChar(word[at + 1]);
}

bool isOwnerSmallWord(std::string_view word) {
  // Built once, on first use, by splitting kOwnerSmallWords at commas.
  static const std::vector<std::string> words = platform::splitCopies(kOwnerSmallWords, ',');
  for (const std::string& w : words)
    if (platform::equalsNoCase(w, word)) return true;
  return false;
}

}  // namespace

std::string UpravJmeno(std::string_view text) {
  std::vector<std::string> words = platform::splitCopies(text, ' ');
  if (words.size() < 2) return std::string(text);
  for (std::string& word : words) {
    // Only words with no lower-case letters change; mixed-case input is kept as written.
    if (word != platform::toUpper(word)) continue;
    // "SJM" skips proper case but still gets the "¦" and "-" capitals.
    std::u32string w = toCodePoints(word == "SJM" ? word : properCase(word));
    upperAfterFirst(w, U'\u00A6');  // "¦"
    upperAfterFirst(w, U'-');
    word = toUtf8(w);
    // Runs after the capitals, so "NA" becomes "Na", then "na".
    if (isOwnerSmallWord(word)) word = platform::toLower(word);
  }
  return platform::join(words, ' ');
}

void UpravNazevKU(std::string& name, std::string_view malaSlova) {
  name = properCase(name);
  std::vector<std::string> words = platform::splitCopies(name, ' ');
  if (words.size() < 3) return;
  const std::vector<std::string> small = platform::splitCopies(malaSlova, ',');
  // Leaves out the first and last words; k starts at 1 to skip the empty position 0 and stops at
  // 8.
  for (std::size_t i = 1; i + 1 < words.size(); ++i)
    for (std::size_t k = 1; k < small.size() && k <= 8; ++k)
      if (words[i] == small[k]) {
        words[i] = platform::toLower(words[i]);
        break;
      }
  name = platform::join(words, ' ');
}

int FiltrKlavesy(int key, std::string_view allowed, int flag) {
  std::u32string set = toCodePoints(platform::toUpper(allowed));
  if (flag == -1) set.push_back(U'\b');
  const char32_t c = platform::upperChar(static_cast<char32_t>(key));
  // A key of 0 or below never passes, even when the set would match.
  if (key > 0 && set.find(c) != std::u32string::npos) return key;
  platform::beep();
  return 0;
}

}  // namespace velan::store
