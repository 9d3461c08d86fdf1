// Every file the program reads by its name has a bound far above what the
// largest stores hold: a file one byte larger, planted in its place, is
// refused unread, saying its size and the bound, never read into memory or
// walked. (The files are sparse: they take no room on the disk.)
#include "store/read_limits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/atomic.h"
#include "store/catalogue.h"
#include "store/codelists.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/version_deletion.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;

// A file of `bytes` bytes, none of them written.
void plantSparse(const fs::path& p, std::uint64_t bytes) {
  fs::create_directories(p.parent_path());
  platform::writeFileAtomic(velan::platform::Location(p), "");
  ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(bytes)), 0) << p;
}

std::string tooLarge(const fs::path& p, std::uint64_t bound) {
  return "Soubor " + p.string() + " nelze přečíst: je příliš velký (" + std::to_string(bound + 1) +
         " bajtů, nejvýše " + std::to_string(bound) + ").";
}

// What a read said: the message it threw, or "" when it read the file.
std::string said(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(ReadLimits, AStoreFileOneByteOverTheBoundOfItsKindIsRefusedUnread) {
  const testing::TempFolder temp;
  const fs::path root = temp.path() / "koren", data = root / "data", program = temp.path() / "program";
  fs::create_directories(program);
  const fs::path query = queryFilePath(platform::Location(data), 789160, "090715").path(),
                 index = sectionIndexPath(platform::Location(data), 789160, "090715").path();
  struct Kind {
    const char* what;
    fs::path file;
    std::uint64_t bound;
    std::function<void()> read;
  };
  const Kind kinds[] = {
      {"code list", data / "cisel.dat", kCodeListReadLimit,
       [&] {
         CodeListCollection c;
         NactiCiselniky(velan::platform::Location(data / "cisel.dat"), c, CodeListFile::Installed);
       }},
      {"imported code list", data / "cisel1.dat", kCodeListReadLimit,
       [&] {
         CodeListCollection c;
         NactiCiselniky(velan::platform::Location(data / "cisel1.dat"), c, CodeListFile::Imported);
       }},
      {"version list, newest version", data / "VerzeKU.txt", kVersionListReadLimit,
       [&] { NajdiPoslVerzi(velan::platform::Location(data / "VerzeKU.txt")); }},
      {"version list, every territory", data / "VerzeKU.txt", kVersionListReadLimit,
       [&] {
         VersionMap m;
         CtiSznKU(velan::platform::Location(data), m);
       }},
      {"list of versions to delete", data / "SeznamKU.txt", kVersionListReadLimit, [&] { ZrusPodleSeznamu(testing::heldOpen(data)); }},
      {"right types", data / "16" / "tt16.dat", kCommonTableReadLimit,
       [&] {
         Table t;
         readTableFile(velan::platform::Location(data / "16" / "tt16.dat"), t);
       }},
      {"territories", data / "18" / "tt18.dat", kCommonTableReadLimit,
       [&] {
         Table t;
         readTableFile(velan::platform::Location(data / "18" / "tt18.dat"), t);
       }},
      {"query file", query, kQueryFileReadLimit, [&] { QueryFileReader::open(velan::platform::Location(query)); }},
      {"section index", index, kSectionIndexReadLimit, [&] { readSectionIndex(velan::platform::Location(index)); }},
      {"query file copied to the cache", query, kQueryFileReadLimit,
       [&] { queryFileToRead(*Places::open(program, root), 789160, "090715", true); }},
      {"section index copied to the cache", index, kSectionIndexReadLimit,
       [&] { queryFileToRead(*Places::open(program, root), 789160, "090715", true); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    fs::remove_all(data);
    fs::remove_all(program / "data");
    plantSparse(k.file, k.bound + 1);
    if (k.file == index) platform::writeFileAtomic(velan::platform::Location(query), "");
    if (k.file == query) platform::writeFileAtomic(velan::platform::Location(index), std::string(SectionIndex::kBytes, '\0'));
    EXPECT_EQ(said(k.read), tooLarge(k.file, k.bound));
  }
}

}  // namespace
}  // namespace velan::store
