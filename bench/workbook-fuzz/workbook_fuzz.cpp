// Feeds arbitrary bytes to the workbook reader. The first byte chooses how:
// even, the rest is a whole file (a zip archive, a compound document or
// text); odd, the rest holds the XML parts of an .xlsx separated by "\n%%\n"
// (workbook, its relationships, the sheet, the shared strings), packed here
// into an archive so that the XML readers are reached past the checksums.
// A refused file must come back as an error; nothing may crash or hang.
// Compound documents (.xls) are left out: libfreexl reads them, and under
// the address sanitizer its calls to iconv are reported even on sound files
// (it declares more input than its stack buffer holds; iconv stops before).
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/workbook.h"

using namespace velan::platform;
namespace fs = std::filesystem;

namespace {

const fs::path& scratchFile() {
  static const fs::path p = fs::temp_directory_path() / ("workbook-fuzz-" + std::to_string(::getpid()));
  return p;
}

bool writeParts(const fs::path& file, std::string_view rest) {
  static const char* const kNames[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                       "xl/sharedStrings.xml"};
  int err = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!zip) return false;
  for (const char* name : kNames) {
    const auto sep = rest.find("\n%%\n");
    const std::string_view part = rest.substr(0, sep);
    zip_source_t* src = zip_source_buffer(zip, part.data(), part.size(), 0);
    const zip_int64_t idx = src ? zip_file_add(zip, name, src, 0) : -1;
    if (idx < 0) {
      if (src) zip_source_free(src);
      zip_discard(zip);
      return false;
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 4);
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  const fs::path& file = scratchFile();
  if (bytes[0] & 1) {
    if (!writeParts(file, rest)) return 0;
  } else {
    if (detectWorkbookKind(rest) == WorkbookKind::Xls) return 0;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(rest.data(), static_cast<std::streamsize>(rest.size()));
  }
  WorkbookLimits limits;
  limits.maxPartBytes = 4u << 20;
  const ColumnRead r = readFirstColumn(file, limits);
  if (r.ok == !r.error.empty()) std::abort();  // either values or a message
  std::size_t sink = 0;
  for (const std::string& v : r.values) sink += v.size();
  return sink == 0xFFFFFFFF ? 1 : 0;
}
