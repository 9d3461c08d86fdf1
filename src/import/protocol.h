#pragma once
// The import protocol ("prot.lst"): every phase appends lines to it. Two kinds
// of line occur: a printed line (the text as it is) and a written record (the
// items separated by ",", each text in double quotes, each number bare).
// The sink is an interface so that the import command writes the lines to the
// file while tests and tools collect them in memory.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/own_files.h"

namespace velan::import {

class Protocol {
 public:
  using Item = std::variant<std::string_view, std::int64_t>;

  virtual ~Protocol() = default;
  // One line (UTF-8 text without its line end).
  virtual void line(std::string_view text) = 0;

  // A written record: texts quoted, numbers bare, joined by ",".
  void record(std::initializer_list<Item> items);
  static std::string formatRecord(std::initializer_list<Item> items);
};

// Collects the lines (tests, tools).
class MemoryProtocol : public Protocol {
 public:
  void line(std::string_view text) override { lines_.emplace_back(text); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Appends to a protocol file: code page 1250, CR LF after each line, flushed
// line by line so that a run that stops leaves what it wrote.
class FileProtocol : public Protocol {
 public:
  // Opens `path` for appending (creating it), never through a link
  // (platform::OwnFile); throws platform::FileError (Czech message) when it
  // cannot be opened, before anything is written.
  explicit FileProtocol(const platform::Location& path);
  // Throws platform::FileError when the line cannot be written.
  void line(std::string_view text) override;

 private:
  platform::OwnFile out_;
};

// Discards everything.
class NullProtocol : public Protocol {
 public:
  void line(std::string_view) override {}
};

}  // namespace velan::import
