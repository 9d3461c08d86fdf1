#pragma once
// What the import says about an exchange file: the error that refuses a
// file, and the texts of its refusals and questions (Czech, lines separated
// by "\r\n").
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velan::import {

inline constexpr std::string_view kIncompleteFileTitle = "Neúplný importní soubor .VFK";
inline constexpr std::string_view kFileErrorTitle = "Chyba importního souboru .VFK";

// A file that cannot be imported. title() and what() are the Czech title and
// text of the message box.
class VfkError : public std::runtime_error {
 public:
  VfkError(std::string title, const std::string& message)
      : std::runtime_error(message), title_(std::move(title)) {}
  const std::string& title() const { return title_; }

 private:
  std::string title_;
};

// Throws VfkError: the title of a file error (kFileErrorTitle), the message,
// and the line that the import cannot go on.
[[noreturn]] void failVfk(const std::string& message);

// A value of the file (UTF-8) as a message shows it: each control character
// (a NUL among them) written as "\x" and two hexadecimal digits, so that
// nothing after it is lost and nothing unseen stands in the text.
std::string shownValue(std::string_view utf8);

// The refusal of a territory code that is not valid (UTF-8, shown by
// shownValue), read on line `line`.
std::string invalidTerritoryCodeText(std::string_view code, std::uint64_t line);

// The texts of the missing-block questions.
std::string missingLduQuestion();
std::string missingBdpQuestion();

}  // namespace velan::import
