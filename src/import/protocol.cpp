/*
 * record joins the items with formatRecord and passes the text to the virtual line; FileProtocol's
 * line converts it to code page 1250, adds CR LF and flushes, so each line reaches the file before
 * the call returns.
 */
#include "import/protocol.h"

#include "platform/text.h"

namespace velan::import {

std::string Protocol::formatRecord(std::initializer_list<Item> items) {
  std::string s;
  bool first = true;
  for (const Item& item : items) {
    // Example: the items "A" and 5 give "A",5.
    if (!first) s += ',';
    first = false;
    if (const auto* text = std::get_if<std::string_view>(&item)) {
      s += '"';
      s += *text;
      s += '"';
    } else {
      s += std::to_string(std::get<std::int64_t>(item));
    }
  }
  return s;
}

void Protocol::record(std::initializer_list<Item> items) { line(formatRecord(items)); }

FileProtocol::FileProtocol(const platform::Location& path) : out_(path, platform::OwnFile::Mode::Append) {}

void FileProtocol::line(std::string_view text) {
  out_.write(platform::utf8ToCp1250(text) + "\r\n");
  out_.flush();
}

}  // namespace velan::import
