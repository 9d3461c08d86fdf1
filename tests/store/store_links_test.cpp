// Below the data folder the store holds regular files only: a file of the
// store (a table, a code list, a section index, a query file) replaced by a
// link, even one to a sound copy of itself, is refused naming the link, and
// never read through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic.h"
#include "platform/file_messages.h"
#include "store/codelists.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;

TEST(StoreLinks, AStoreFileReplacedByALinkIsRefusedNamingTheLink) {
  const testing::TempFolder tmp;
  const fs::path data = tmp.path() / "data";
  const fs::path table = testing::writeCommonTable(data, table_no::KATUZE, testing::makeTable({{"610003", "Ředhošť"}}));
  const fs::path codes = data / "cisel.dat";
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", codes);
  const fs::path index = data / "s240401610003.sek";
  writeSectionIndex(velan::platform::Location(index), SectionIndex{});
  const fs::path query = data / "t240401610003.out";
  platform::writeFileAtomic(velan::platform::Location(query), "x");
  struct Case {
    fs::path file;
    std::function<void()> read;
  };
  const std::vector<Case> cases = {
      {table, [&] { Table t; readTableFile(velan::platform::Location(table), t); }},
      {codes, [&] { CodeListCollection c; NactiCiselniky(velan::platform::Location(codes), c, CodeListFile::Installed); }},
      {index, [&] { readSectionIndex(velan::platform::Location(index)); }},
      {query, [&] { QueryFileReader::open(velan::platform::Location(query)); }},
  };
  for (const Case& c : cases) {
    // Read as it stands, the file is taken.
    EXPECT_NO_THROW(c.read()) << c.file;
    const fs::path copy = tmp.path() / c.file.filename();
    fs::rename(c.file, copy);
    fs::create_symlink(copy, c.file);
    std::string refusal = "(read)";
    try {
      c.read();
    } catch (const std::exception& e) {
      refusal = e.what();
    }
    EXPECT_EQ(refusal, platform::linkNotReadText(velan::platform::Location(c.file))) << c.file;
    fs::remove(c.file);
    fs::rename(copy, c.file);
  }
}

}  // namespace
}  // namespace velan::store
