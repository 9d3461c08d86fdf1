/*
 * Rewrites the number cells of a workbook already written to disk so each value reads as its
 * shortest decimal. shortenWrittenNumbers reads the file back through a duplicate descriptor.
 * workbookWithShortestNumbers opens those bytes as a zip archive in memory and replaces the first
 * sheet's XML with the output of withShortestNumbers. The archive that libzip writes back into the
 * same buffer then goes over the file from offset 0. Cells are matched to the caller's values by
 * their A1-style reference, which cellOf turns into a 0-based row and column.
 */
#include "platform/workbook_numbers.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>

#include "platform/file_error.h"
#include "platform/reading.h"
#include "platform/workbook.h"

namespace velan::platform {

namespace {

constexpr const char* kSheet = "xl/worksheets/sheet1.xml";

// A cell reference such as "AB12" as (row, column), 0-based.
std::optional<std::pair<int, int>> cellOf(std::string_view ref) {
  std::size_t i = 0;
  long col = 0, row = 0;
  // Only uppercase letters count, in base 26 with A as 1: "AB12" gives 1*26+2 = 28 for the column
  // and 12 for the row, returned as (11, 27).
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) col = col * 26 + (ref[i] - 'A' + 1);
  if (i == 0 || i == ref.size() || col > 16384) return std::nullopt;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9' || row > 1048576) return std::nullopt;
    row = row * 10 + (ref[i] - '0');
  }
  if (row < 1) return std::nullopt;
  return std::pair(static_cast<int>(row - 1), static_cast<int>(col - 1));
}

// The value of attribute `name` in a start tag, or nullopt.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // The name must follow a space, so "r" does not match the end of a longer attribute name; a
    // match not followed at once by =" is passed over.
    if (at == 0 || tag[at - 1] != ' ') continue;
    const std::size_t eq = at + name.size();
    if (tag.substr(eq, 2) != "=\"") continue;
    const std::size_t end = tag.find('"', eq + 2);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(eq + 2, end - eq - 2);
  }
  return std::nullopt;
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFreer {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

}  // namespace

// `written` marks the end of what has been copied and `from` where the next search starts. For a
// rewritten cell, everything through "<v>" is copied, the new number is appended, and both
// positions move to the "</v>", which the next copy carries over.
std::string withShortestNumbers(std::string_view xml, const NumberCells& numbers) {
  std::string out;
  out.reserve(xml.size());
  std::size_t written = 0, from = 0;
  for (std::size_t c = xml.find("<c ", from); c != std::string_view::npos; c = xml.find("<c ", from)) {
    const std::size_t tagEnd = xml.find('>', c);
    if (tagEnd == std::string_view::npos) break;
    const std::string_view tag = xml.substr(c, tagEnd - c);
    from = tagEnd + 1;
    // A number cell: no type, a value.
    if (tag.back() == '/' || attribute(tag, "t")) continue;
    const auto ref = attribute(tag, "r");
    const auto cell = ref ? cellOf(*ref) : std::nullopt;
    const auto it = cell ? numbers.find(*cell) : numbers.end();
    // Only a cell listed in `numbers` whose value element follows its start tag at once is
    // rewritten; a cell with a formula element before its value keeps its value.
    if (it == numbers.end() || xml.substr(from, 3) != "<v>") continue;
    const std::size_t valueEnd = xml.find("</v>", from + 3);
    if (valueEnd == std::string_view::npos) break;
    out.append(xml.substr(written, from + 3 - written));
    out += numberCellText(it->second);
    written = from = valueEnd;
  }
  out.append(xml.substr(written));
  return out;
}

std::string workbookWithShortestNumbers(const std::string& bytes, const NumberCells& numbers, std::string& error) {
  error.clear();
  const auto failed = [&](const char* why) {
    error = why;
    return std::string();
  };
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The archive is opened over its bytes in memory and written back there.
  std::unique_ptr<zip_source_t, SourceFreer> source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr));
  zip_error_fini(&zerr);
  if (!source) return failed("nedostatek paměti");
  zip_error_init(&zerr);
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source.get(), 0, &zerr));
  zip_error_fini(&zerr);
  if (!zip) return failed("zapsaný sešit nelze otevřít");
  zip_source_keep(source.get());  // the archive holds it too; it stays after the archive closes
  const zip_int64_t index = zip_name_locate(zip.get(), kSheet, 0);
  zip_stat_t st;
  if (index < 0 || zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE))
    return failed("zapsaný sešit nemá list");
  std::string sheet(static_cast<std::size_t>(st.size), '\0');
  {
    zip_file_t* f = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0);
    const zip_int64_t n = f ? zip_fread(f, sheet.data(), sheet.size()) : -1;
    if (f) zip_fclose(f);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return failed("list zapsaného sešitu nelze přečíst");
  }
  const std::string rewritten = withShortestNumbers(sheet, numbers);
  // The replacement part reads straight from `rewritten`, which stays alive until zip_close below
  // has written the archive.
  zip_source_t* part = zip_source_buffer(zip.get(), rewritten.data(), rewritten.size(), 0);
  if (!part) return failed("nedostatek paměti");
  if (zip_file_replace(zip.get(), static_cast<zip_uint64_t>(index), part, 0) != 0) {
    zip_source_free(part);
    return failed("list sešitu nelze přepsat");
  }
  zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  // zip_close writes the changed archive back into the buffer source and frees the archive, so the
  // unique_ptr must let go of it rather than discard it.
  if (zip_close(zip.get()) != 0) return failed("list sešitu nelze přepsat");
  (void)zip.release();  // closed
  // The archive as written.
  std::string out;
  // The source, kept alive by zip_source_keep, now holds the new archive; it is read out in 64 KiB
  // pieces, and a negative read counts as a failure.
  if (zip_source_open(source.get()) != 0) return failed("list sešitu nelze přepsat");
  char buf[1 << 16];
  zip_int64_t n = 0;
  while ((n = zip_source_read(source.get(), buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  zip_source_close(source.get());
  if (n < 0) return failed("list sešitu nelze přepsat");
  return out;
}

std::string shortenWrittenNumbers(int fd, const NumberCells& numbers) {
  if (numbers.empty()) return {};
  // Read back through the file made, from its start (its offset is used
  // by nothing else: it is written at given offsets).
  std::string bytes;
  // The duplicate shares fd's offset, so rewinding it moves fd's offset too; that does no harm
  // because every write below goes through pwrite at explicit offsets.
  const int again = ::dup(fd);
  if (again < 0 || ::lseek(again, 0, SEEK_SET) != 0) {
    if (again >= 0) ::close(again);
    return "zapsaný sešit nelze přečíst";
  }
  try {
    bytes = readOpened(again, Location("sešit"));
  } catch (const FileError&) {
    return "zapsaný sešit nelze přečíst";
  }
  std::string error;
  const std::string rewritten = workbookWithShortestNumbers(bytes, numbers, error);
  if (!error.empty()) return error;
  // The file is emptied first, so a shorter archive leaves no stale tail behind it.
  if (::ftruncate(fd, 0) != 0) return "data nelze zapsat na disk";
  for (std::size_t done = 0; done < rewritten.size();) {
    const ssize_t n = ::pwrite(fd, rewritten.data() + done, rewritten.size() - done, static_cast<off_t>(done));
    // An interrupted write is retried; a full disk or exhausted quota is reported as lack of
    // space, anything else as a write failure.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return errno == ENOSPC || errno == EDQUOT ? "na disku není dost místa" : "data nelze zapsat na disk";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace velan::platform
