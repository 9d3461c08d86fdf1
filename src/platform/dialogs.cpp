/*
 * Helpers behind the dialogs: the answer a closed message box counts as, the overwrite question,
 * and filter strings split into label and pattern pairs whose case-folded wildcards are matched
 * against file names. HeldMessages collects plain OK messages to show later, while questions pass
 * straight through.
 */
#include "platform/dialogs.h"

#include <filesystem>

#include "platform/text.h"

namespace velan::platform {

namespace {
// Wildcards "*" (any run) and "?" (one character) over code points.
bool wildcard(std::u32string_view pattern, std::u32string_view name) {
  // Backtracking wildcard match: star remembers the last '*' and mark the name position it covers
  // up to. On a mismatch the star takes one more character and matching resumes after it. For
  // "*.txt" against "a.txt", '.' fails on 'a', mark becomes 1, then ".txt" matches.
  std::size_t p = 0, n = 0, star = std::u32string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      mark = n;
    } else if (star != std::u32string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

// Every code point is lowered, so pattern and name are compared without letter case.
std::u32string folded(std::string_view utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) out += lowerChar(utf8Next(utf8, pos));
  return out;
}
}  // namespace

MessageAnswer closedAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::Ok:
      break;
  }
  return MessageAnswer::Ok;
}

std::string replaceQuestion(std::string_view file) {
  return "Soubor " + std::string(file) + " již existuje.\r\nChcete jej přepsat?";
}

bool mayReplaceFile(std::string_view file, Dialogs& dialogs) {
  std::error_code ec;
  // When existence cannot be checked, the error leaves exists false, so no question is asked.
  if (!std::filesystem::exists(std::filesystem::path(file), ec)) return true;
  return dialogs.message(replaceQuestion(file), {}, MessageButtons::YesNo) == MessageAnswer::Yes;
}

std::vector<FileFilter> parseFileFilter(std::string_view filter) {
  std::vector<FileFilter> out;
  if (filter.empty()) return out;
  const auto items = split(filter, '|');
  // Items pair up as label and patterns, and an odd last item is dropped: "Text|*.txt|All" gives
  // one filter.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) out.push_back({std::string(items[i]), std::string(items[i + 1])});
  return out;
}

bool matchesFilter(std::string_view fileName, std::string_view patterns) {
  const std::u32string name = folded(fileName);
  for (std::string_view pattern : split(patterns, ';')) {
    const std::string p = trim(pattern);
    if (!p.empty() && wildcard(folded(p), name)) return true;
  }
  return false;
}

MessageAnswer HeldMessages::message(std::string_view text, std::string_view title, MessageButtons buttons) {
  // Only a box with one answer can wait.
  if (buttons != MessageButtons::Ok) return shown_.message(text, title, buttons);
  held_.emplace_back(std::string(text), std::string(title));
  return MessageAnswer::Ok;
}

void HeldMessages::release() {
  // The list is moved out and cleared before anything is shown, so each message is shown once and
  // new ones start in an empty list.
  const auto held = std::move(held_);
  held_.clear();
  for (const auto& [text, title] : held) shown_.message(text, title);
}

}  // namespace velan::platform
