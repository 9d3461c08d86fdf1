#include "store/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

#include "platform/copying.h"
#include "platform/atomic.h"
#include "platform/file_messages.h"
#include "platform/mapped_file.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/resolve.h"
#include "store/columns.h"
#include "store/lacking_sections.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "store/table_set.h"
#include "support/change_time.h"
#include "support/import_testing.h"
#include "support/other_user.h"
#include "support/scoped_hook.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::store {
namespace {

// The store of the generator's file of `territories` territories of
// `parcels` parcels each, built in `dir`.
testing::BuiltStore generatedStore(const fs::path& dir, int territories, int parcels, int seed) {
  vfkgen::Options o;
  o.out = (dir / "gen.vfk").string();
  o.territories = territories;
  o.parcels = parcels;
  o.seed = seed;
  vfkgen::generate(o);
  return testing::buildStoreFromVfk(o.out, dir / "root");
}

// A table of `fields` + 1 columns whose rows are given as (field, text) lists.
Table rows(int lastField, const std::vector<std::vector<std::pair<int, std::string>>>& records) {
  Table t;
  t.dimension(lastField, static_cast<int>(records.size()));
  for (std::size_t r = 0; r < records.size(); ++r)
    for (const auto& [f, v] : records[r]) t.at(f, static_cast<int>(r) + 1) = v;
  return t;
}

class LoaderTest : public ::testing::Test {
 protected:
  void write(std::int64_t code, const std::string& version, const std::map<int, Table>& sections) {
    std::vector<testing::Section> list;
    for (const auto& [c, t] : sections) list.push_back({c, t});
    testing::writeVersion(root_ / "data", code, version, list);
  }

  // A small territory: parcels, buildings, units, RZO, BDP, TEL, VLA, OPSUB,
  // RL, RIZENI and OBJRIZ, with IDs that start with `idBase`.
  std::map<int, Table> territory(const std::string& idBase) {
    std::map<int, Table> s;
    s[table_no::PAR] = rows(27, {{{0, idBase + "1"}, {3, "old"}, {8, "PKN"}, {11, "2"}, {12, "100"}, {14, "2"}},
                                 {{0, idBase + "2"}, {8, "PKN"}, {11, "1"}, {12, "7"}, {26, "1"}, {27, "a"}},
                                 {{0, idBase + "3"}, {8, "PKN"}, {11, "2"}, {12, "101"}}});
    s[table_no::BUD] = rows(12, {{{0, idBase + "11"}, {9, "12"}}, {{0, idBase + "12"}, {9, "13"}}});
    s[table_no::JED] = rows(14, {{{0, idBase + "21"}, {9, "12003"}}, {{0, idBase + "22"}, {9, "5001"}}});
    s[table_no::RZO] = rows(10, {{{7, "10"}, {8, "1"}},
                                 {{7, "20"}, {8, "1"}},
                                 {{7, "10"}, {8, "1"}},
                                 {{7, "30"}, {8, idBase + "3"}}});
    s[table_no::BDP] = rows(8, {{{6, "1"}, {7, "50100"}}, {{6, "3"}, {7, "50200"}}});
    s[table_no::TEL] = rows(8, {{{0, idBase + "31"}, {8, "10"}}, {{0, idBase + "32"}, {8, ""}}, {{0, idBase + "33"}, {8, "2"}}});
    s[table_no::VLA] = rows(11, {{{0, idBase + "41"}}});
    s[table_no::OPSUB] = rows(30, {{{0, idBase + "52"}}, {{0, idBase + "51"}}});
    s[table_no::JPV] = rows(12, {{{0, idBase + "61"}}});
    s[table_no::LISTIN] = rows(14, {{{0, idBase + "71"}}});
    s[table_no::RL] = rows(12, {{{1, "10"}, {9, "2"}, {10, "2"}}});
    s[table_no::RIZENI] = rows(3, {{{0, idBase + "81"}, {1, "Z"}}});
    s[table_no::OBJRIZ] = rows(6, {{{2, "x"}, {5, "m"}}, {{2, "x"}, {5, "m"}, {6, "z"}}});
    return s;
  }

  // The message that refuses the load of version 090715 of territory
  // 789160 in two-version mode; the set is left erased.
  std::string refusal(int setNumber, const std::string& what) {
    TableSet s;
    try {
      NactiVerziKU(s, setNumber, 789160, "090715", true, site_);
      ADD_FAILURE() << what << " loaded";
    } catch (const TableError& e) {
      EXPECT_TRUE(s.empty()) << what;
      return e.what();
    }
    return {};
  }

  // The data folder as a plain place of file calls.
  platform::Location data() const { return platform::Location(root_ / "data"); }

  testing::TempFolder temp_;
  fs::path root_ = temp_.path();
  StoreSite site_{root_, root_};
};

TEST_F(LoaderTest, LoadsTablesIndexesAndFixUps) {
  write(789160, "090715", territory("100"));
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", false, site_);
  EXPECT_EQ(s.kodKU, 789160);
  EXPECT_EQ(s.verze, "090715");
  ASSERT_EQ(s.matTabPAR.lastRecord(), 3);
  EXPECT_EQ(s.intCislovaniPAR, 2);
  // Protection codes: the stored list moves to field 1, field 3 keeps every
  // code of the parcel once, also the one named by its ID.
  EXPECT_EQ(s.matTabPAR.at(1, 1), "old");
  EXPECT_EQ(s.matTabPAR.at(3, 1), "10;20");
  EXPECT_EQ(s.matTabPAR.at(3, 3), "30");
  EXPECT_EQ(s.matTabPAR.at(3, 2), "");
  // BDP keys and index.
  EXPECT_EQ(s.matTabBDP.at(0, 1), "100150100");
  EXPECT_EQ(s.matTabBDP.at(0, 2), "100350200");
  EXPECT_EQ(s.BDP.size(), 2);
  EXPECT_EQ(s.BDP.record(BinSearchStr(s.BDP, "100350200")), 2);
  // Building key of the building on parcel 2 (st. 7).
  EXPECT_EQ(s.matTabBUD.at(10, 1), "1000070000");
  // Units: RL links unit 2 to LV 10 and building 2; unit 1 finds building 12
  // by its number 12003 / 1000.
  EXPECT_EQ(s.matTabJED.at(12, 2), "10");
  EXPECT_EQ(s.matTabJED.at(7, 2), "2");
  EXPECT_EQ(s.matTabJED.at(7, 1), "1");
  // LV numbers sorted, the empty one as 0 first.
  ASSERT_EQ(s.dblCislaLV.size(), 3);
  EXPECT_EQ(s.dblCislaLV.key(1), 0.0);
  EXPECT_EQ(s.dblCislaLV.record(1), 2);
  EXPECT_EQ(s.dblCislaLV.record(BinSearchDbl(s.dblCislaLV, 10)), 1);
  // One-version mode: OPSUB, RIZENI, BDP indexes only; TEL column 0 empty.
  EXPECT_EQ(s.OPSUB.record(BinSearchStr(s.OPSUB, "10051")), 2);
  EXPECT_EQ(s.RIZENI.size(), 1);
  EXPECT_TRUE(s.PAR.empty());
  EXPECT_TRUE(s.BUD.empty());
  EXPECT_TRUE(s.VLA.empty());
  EXPECT_EQ(s.matTabTEL.at(0, 1), "");
  // Proceeding marks: only the rows that pass the mark test.
  EXPECT_EQ(s.matTabOBJRIZ.lastRecord(), 1);
  // Fields that are not decoded stay empty.
  EXPECT_EQ(s.matTabRIZENI.at(1, 1), "Z");
}

TEST_F(LoaderTest, TwoVersionModeAndSetTwo) {
  write(789160, "090715", territory("100"));
  TableSet s1, s2;
  NactiVerziKU(s1, 1, 789160, "090715", true, site_);
  EXPECT_EQ(s1.PAR.size(), 3);
  EXPECT_EQ(s1.matTabTEL.at(0, 1), "10031");
  NactiVerziKU(s2, 2, 789160, "090715", true, site_);
  EXPECT_EQ(s2.PAR.size(), 3);
  EXPECT_EQ(s2.LISTIN.size(), 1);
  // Set 2 holds its own proceedings: its rows name them.
  EXPECT_EQ(s2.RIZENI.size(), 1);
  EXPECT_EQ(s2.matTabRIZENI.at(1, 1), "Z");
  EXPECT_EQ(s2.matTabTEL.at(0, 1), "10031");
}

TEST_F(LoaderTest, MissingSectionsGiveEmptyTables) {
  std::map<int, Table> s;
  s[table_no::PAR] = rows(27, {{{0, "1"}, {11, "2"}}});
  s[table_no::BUD] = Table::emptyTable();
  s[table_no::VLA] = rows(11, {{{0, "5"}}});
  write(600001, "090301", s);
  TableSet set;
  NactiVerziKU(set, 1, 600001, "090301", false, site_);
  EXPECT_EQ(set.matTabPAR.lastRecord(), 1);
  EXPECT_EQ(set.matTabVLA.lastRecord(), 1);  // read after the empty BUD block
  for (int c : {2, 4, 5, 6, 8, 12, 13, 14}) {
    EXPECT_TRUE(set.table(c).isDimensioned()) << c;
    EXPECT_EQ(set.table(c).lastRecord(), 0) << c;
  }
  EXPECT_TRUE(set.BDP.empty());
  EXPECT_TRUE(set.dblCislaLV.empty());
  EXPECT_EQ(set.intCislovaniPAR, 1);
}

TEST_F(LoaderTest, TerritoryBLeavesNothingOfTerritoryA) {
  write(789160, "090715", territory("777"));
  // Territory B lacks proceedings, proceeding marks, units, BDP and TEL.
  auto b = territory("900");
  for (int c : {table_no::RIZENI, table_no::OBJRIZ, table_no::JED, table_no::BDP, table_no::TEL, table_no::RL})
    b.erase(c);
  write(600001, "090301", b);
  for (bool two : {false, true}) {
    TableSet s1, s2;
    NactiVerziKU(s1, 1, 789160, "090715", two, site_);
    NactiVerziKU(s2, 2, 789160, "090715", two, site_);
    SmazTabulky(s1);
    NactiVerziKU(s1, 1, 600001, "090301", two, site_);
    SmazTabulky2(s2);
    NactiVerziKU(s2, 2, 600001, "090301", two, site_);
    for (const TableSet* s : {&s1, &s2}) {
      for (int c = 1; c <= 14; ++c) {
        const Table& t = s->table(c);
        for (int r = 0; r <= t.lastRecord(); ++r)
          for (int f = 0; f <= t.lastField(); ++f) EXPECT_EQ(t.at(f, r).rfind("777", 0), std::string::npos) << c;
      }
      for (const auto* ix : {&s->PAR, &s->BUD, &s->OPSUB, &s->VLA, &s->JPV, &s->LISTIN, &s->RIZENI, &s->BDP})
        for (const auto& k : ix->keys) EXPECT_EQ(k.rfind("777", 0), std::string::npos);
      EXPECT_TRUE(s->dblCislaLV.empty());
      EXPECT_EQ(s->kodKU, 600001);
    }
  }
}

TEST_F(LoaderTest, FailuresLeaveTheSetErased) {
  write(789160, "090715", territory("777"));
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", false, site_);
  EXPECT_ANY_THROW(NactiVerziKU(s, 1, 789160, "090301", false, site_));  // no such version
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.kodKU, 0);
  // A truncated query file.
  const fs::path q = queryFilePath(data(), 789160, "090715").path();
  fs::resize_file(q, fs::file_size(q) - 5);
  EXPECT_THROW(NactiVerziKU(s, 1, 789160, "090715", false, site_), TableError);
  EXPECT_TRUE(s.empty());
  // A link round in a loop where the query file belongs: said in Czech.
  fs::remove(q);
  fs::create_symlink(q, q);
  try {
    NactiVerziKU(s, 1, 789160, "090715", false, site_);
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Soubor " + q.string() + " je symbolický odkaz", 0), 0u) << e.what();
  }
}

// The query file is cut once it is mapped, before it is read.
namespace cutting {
fs::path file;
off_t size = 0;
void cut(const fs::path& mapped) {
  if (mapped == file) {
    ASSERT_EQ(::truncate(file.c_str(), size), 0);
  }
}
}  // namespace cutting

TEST_F(LoaderTest, AQueryFileThatShrinksWhileItIsReadIsAReadError) {
  const fs::path q = queryFilePath(data(), 789160, "090715").path();
  const std::string changed = "Soubor " + q.string() + " se během čtení změnil nebo přestal být dostupný.";
  write(789160, "090715", territory("777"));
  const auto size = static_cast<off_t>(fs::file_size(q));
  velan::testing::ScopedHook mapObserver(platform::setMapObserver, cutting::cut);
  for (const off_t cut : {off_t{0}, size / 3}) {
    write(789160, "090715", territory("777"));
    cutting::file = q;
    cutting::size = cut;
    TableSet s;
    try {
      NactiVerziKU(s, 1, 789160, "090715", false, site_);
      ADD_FAILURE() << "loaded";
    } catch (const TableError& e) {
      EXPECT_EQ(e.what(), changed) << cut;
    }
    EXPECT_TRUE(s.empty());
    write(789160, "090715", territory("777"));
    try {
      readQuerySections(velan::platform::Location(q));
      ADD_FAILURE() << "read";
    } catch (const TableError& e) {
      EXPECT_EQ(e.what(), changed) << cut;
    }
  }
  cutting::file.clear();
}

// Another user's import links every file of the store into its staging
// folder and later removes the old names: a territory read meanwhile loads
// whole, for its files are the same files.
namespace linking {
fs::path file, second;
void link(const fs::path& mapped) {
  if (mapped != file) return;
  velan::testing::changeUntilTimeMoves(
      file, [] { fs::create_hard_link(file, second); }, [] { fs::remove(second); });
}
void unlink(const fs::path& mapped) {
  if (mapped != file) return;
  velan::testing::changeUntilTimeMoves(
      file, [] { fs::remove(second); }, [] { fs::create_hard_link(file, second); });
}
}  // namespace linking

TEST_F(LoaderTest, AQueryFileLinkedUnderAnotherNameWhileItIsReadLoadsWhole) {
  write(789160, "090715", territory("100"));
  const fs::path q = queryFilePath(data(), 789160, "090715").path();
  linking::file = q;
  linking::second = root_ / "druhe-jmeno.out";
  TableSet whole;
  NactiVerziKU(whole, 1, 789160, "090715", false, site_);
  ASSERT_EQ(whole.matTabPAR.lastRecord(), 3);
  for (const auto observer : {linking::link, linking::unlink}) {
    SCOPED_TRACE(observer == linking::link ? "linked" : "unlinked");
    velan::testing::ScopedHook mapObserver(platform::setMapObserver, observer);
    TableSet s;
    std::string failure;
    try {
      NactiVerziKU(s, 1, 789160, "090715", false, site_);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    mapObserver.restore();
    // A load that failed is this test's failure, not a crash of the rest.
    ASSERT_EQ(failure, "");
    ASSERT_EQ(s.matTabPAR.lastRecord(), whole.matTabPAR.lastRecord());
    EXPECT_EQ(s.matTabOPSUB.lastRecord(), whole.matTabOPSUB.lastRecord());
    EXPECT_EQ(s.matTabOBJRIZ.lastRecord(), whole.matTabOBJRIZ.lastRecord());
    EXPECT_EQ(s.matTabPAR.at(3, 1), "10;20");
  }
  linking::file.clear();
}

// A section index that is a link, or too large to be one, or something
// else than a file, says why, as the tables do.
TEST_F(LoaderTest, ASectionIndexThatCannotBeReadSaysWhy) {
  write(789160, "090715", territory("100"));
  const fs::path index = sectionIndexPath(data(), 789160, "090715").path();
  const fs::path kept = root_ / "index.sek";
  fs::rename(index, kept);
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;
  };
  const Case cases[] = {
      {"a link to a sound index", [&] { fs::create_symlink(kept, index); }, platform::linkNotReadText(velan::platform::Location(index))},
      {"too large",
       [&] {
         fs::copy_file(kept, index);
         ASSERT_EQ(::truncate(index.c_str(), kSectionIndexReadLimit + 1), 0);
       },
       "Soubor " + index.string() + " nelze přečíst: je příliš velký (" +
           std::to_string(kSectionIndexReadLimit + 1) + " bajtů, nejvýše " + std::to_string(kSectionIndexReadLimit) +
           ")."},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0); },
       "Místo souboru " + index.string() + " je pojmenovaná roura; není to obyčejný soubor."},
  };
  for (const Case& c : cases) {
    fs::remove(index);
    c.plant();
    TableSet s;
    try {
      NactiVerziKU(s, 1, 789160, "090715", false, site_);
      ADD_FAILURE() << c.what << " loaded";
    } catch (const TableError& e) {
      EXPECT_EQ(e.what(), c.said) << c.what;
    }
    EXPECT_TRUE(s.empty()) << c.what;
  }
}

TEST_F(LoaderTest, AQueryFileLoadsOnlyWhenWholeAndAsItsSectionIndexSays) {
  write(789160, "090715", territory("100"));
  const fs::path query = queryFilePath(data(), 789160, "090715").path();
  const fs::path index = sectionIndexPath(data(), 789160, "090715").path();
  const std::string bytes = platform::readFile(velan::platform::Location(query)), indexBytes = platform::readFile(velan::platform::Location(index));
  const SectionIndex good = SectionIndex::fromBytes(indexBytes);
  auto withIndex = [&](auto change) {
    SectionIndex i = good;
    change(i);
    return i.toBytes();
  };
  // The sections stand in code order here; JPV is followed by others.
  const auto last = static_cast<std::size_t>(good.position(table_no::JPV) - 1);
  std::string again;
  writeSection(again, table_no::VLA, rows(11, {{{0, "again"}}}));
  std::string lengthDamaged = bytes;
  lengthDamaged[4 + 8] = '\x7F';  // the first field's length in the first section
  std::string codeZero = bytes;
  codeZero.replace(0, 4, std::string(4, '\0'));
  struct Case {
    const char* what;
    std::string query, index;
    std::string named;  // the file the message names
  };
  const Case cases[] = {
      {"empty file", "", indexBytes, query.string()},
      {"cut at a section boundary", bytes.substr(0, last), indexBytes, query.string()},
      {"cut inside a section", bytes.substr(0, bytes.size() - 5), indexBytes, query.string()},
      {"first field length damaged", lengthDamaged, indexBytes, query.string()},
      {"code word 0 at the start", codeZero, indexBytes, query.string()},
      {"a section met twice", bytes + again, indexBytes, query.string()},
      {"short section index", bytes, indexBytes.substr(0, 100), index.string()},
      {"index of nothing", bytes, std::string(124, '\0'), query.string()},
      {"index with sections swapped", bytes, withIndex([](SectionIndex& i) {
         const std::int32_t par = i.position(table_no::PAR);
         i.setPosition(table_no::PAR, i.position(table_no::BUD));
         i.setPosition(table_no::BUD, par);
       }), query.string()},
      {"index without one section", bytes, withIndex([](SectionIndex& i) { i.setPosition(table_no::JPV, 0); }),
       query.string()},
      {"index naming a code above 14", bytes, withIndex([](SectionIndex& i) { i.setPosition(20, 1); }),
       query.string()},
  };
  for (const Case& c : cases)
    for (int setNumber : {1, 2}) {
      platform::writeFileAtomic(velan::platform::Location(query), c.query);
      platform::writeFileAtomic(velan::platform::Location(index), c.index);
      const std::string refused = refusal(setNumber, c.what);
      EXPECT_NE(refused.find(c.named), std::string::npos) << c.what << ": " << refused;
    }
  // Whole again: it loads.
  platform::writeFileAtomic(velan::platform::Location(query), bytes);
  platform::writeFileAtomic(velan::platform::Location(index), indexBytes);
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", true, site_);
  EXPECT_EQ(s.matTabPAR.lastRecord(), 3);
}

// A store whose section indexes were lost (a copy that left them out, an
// older tool): the query file is placed by a strict walk from its start.
TEST_F(LoaderTest, AQueryFileWithoutItsSectionIndexIsReadByAStrictWalkFromItsStart) {
  write(789160, "090715", territory("100"));
  const fs::path query = queryFilePath(data(), 789160, "090715").path();
  const fs::path index = sectionIndexPath(data(), 789160, "090715").path();
  const std::string bytes = platform::readFile(velan::platform::Location(query));
  std::map<int, std::string> section;  // code -> code word and block
  for (const SectionSpan& s : sectionSpans(bytes, readSectionIndex(velan::platform::Location(index))))
    section[s.code] = bytes.substr(s.block - 4, s.end - s.block + 4);
  TableSet withIndex[2];
  for (int n : {1, 2}) NactiVerziKU(withIndex[n - 1], n, 789160, "090715", true, site_);
  fs::remove(index);
  auto joined = [&](const std::vector<int>& codes) {
    std::string out;
    for (int c : codes) out += section.at(c);
    return out;
  };
  const std::vector<int> written(kQuerySectionOrder.begin(), kQuerySectionOrder.end());
  // Any order of the sections: the order of the file above (by code), the
  // order the import writes, and that order reversed.
  for (const std::string& file : {bytes, joined(written), joined({written.rbegin(), written.rend()})})
    for (int n : {1, 2}) {
      platform::writeFileAtomic(velan::platform::Location(query), file);
      TableSet s;
      NactiVerziKU(s, n, 789160, "090715", true, site_);
      for (int c = 1; c <= kLastSectionCode; ++c) EXPECT_EQ(s.table(c), withIndex[n - 1].table(c)) << n << " " << c;
      EXPECT_EQ(s.PAR.keys, withIndex[n - 1].PAR.keys);
      EXPECT_EQ(s.kodKU, 789160);
    }

  const std::string damaged = "Soubor " + query.string() + " je poškozen: ";
  std::string emptyVla;
  writeSection(emptyVla, table_no::VLA, Table::emptyTable());
  std::string code15;
  writeSection(code15, 15, Table::emptyTable());
  struct Case {
    std::string what, query, reason;
  };
  std::vector<Case> cases = {
      {"empty file", "", "chybí v něm sekce PAR"},
      {"cut inside the last section", bytes.substr(0, bytes.size() - 5), "sekce OBJRIZ je poškozena nebo neúplná"},
      {"a section met twice", bytes + emptyVla, "sekce VLA je v něm dvakrát"},
      {"code word 0 at the start", std::string(4, '\0') + bytes.substr(4),
       "na bajtu 1 není kód sekce (1 až 14), ale 0"},
      {"a section of code 15 after the last", bytes + code15,
       "na bajtu " + std::to_string(bytes.size() + 1) + " není kód sekce (1 až 14), ale 15"},
      {"a code word 0 after the last", bytes + std::string(4, '\0'),
       "na bajtu " + std::to_string(bytes.size() + 1) + " není kód sekce (1 až 14), ale 0"},
      {"three bytes after the last", bytes + "abc", "za poslední sekcí OBJRIZ následují další bajty"},
  };
  // The file as the import writes it, cut at every boundary between its
  // sections: what is left lacks a section that is always written (the
  // rights, written last, at least).
  const std::vector<int> always = {1, 2, 3, 7, 9, 10};
  std::string prefix;
  std::set<int> present;
  for (std::size_t i = 0; i + 1 < written.size(); ++i) {
    prefix += section.at(written[i]);
    present.insert(written[i]);
    const int missing = *std::find_if(always.begin(), always.end(), [&](int c) { return !present.count(c); });
    cases.push_back({"cut after section " + std::to_string(written[i]), prefix,
                     "chybí v něm sekce " + std::string(tableName(missing))});
  }
  // Each section that is always written left out of a file otherwise whole.
  for (int gone : always) {
    std::string without;
    for (const auto& [c, text] : section)
      if (c != gone) without += text;
    cases.push_back({"without section " + std::to_string(gone), without,
                     "chybí v něm sekce " + std::string(tableName(gone))});
  }
  for (const Case& c : cases)
    for (int setNumber : {1, 2}) {
      platform::writeFileAtomic(velan::platform::Location(query), c.query);
      EXPECT_EQ(refusal(setNumber, c.what), damaged + c.reason + ".") << c.what;
    }
}

TEST_F(LoaderTest, UndatedVersionLoads) {
  write(789160, "", territory("100"));
  TableSet s;
  NactiVerziKU(s, 1, 789160, "", false, site_);
  EXPECT_EQ(s.matTabPAR.lastRecord(), 3);
}

TEST_F(LoaderTest, ServerModeReadsThroughTheCache) {
  write(789160, "090715", territory("777"));
  const fs::path program = root_ / "program";
  fs::create_directories(program);
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", false, {program, root_});
  EXPECT_EQ(s.matTabPAR.lastRecord(), 3);
  EXPECT_TRUE(fs::exists(program / "data" / "tmp" / "t090715789160.out"));
  EXPECT_TRUE(fs::exists(program / "data" / "tmp" / "s090715789160.sek"));
  // The store's section index lost: the cached one goes as well, and the
  // cached query file loads without it, also when copied anew.
  fs::remove(sectionIndexPath(data(), 789160, "090715").path());
  for (int again = 0; again < 2; ++again) {
    if (again) fs::remove_all(program / "data" / "tmp");
    TableSet t;
    NactiVerziKU(t, 1, 789160, "090715", false, {program, root_});
    EXPECT_EQ(t.matTabPAR.lastRecord(), 3) << again;
    EXPECT_TRUE(fs::exists(program / "data" / "tmp" / "t090715789160.out")) << again;
    EXPECT_FALSE(fs::exists(program / "data" / "tmp" / "s090715789160.sek")) << again;
  }
}

// In server mode the store's section index is lost only as the loader
// takes it without a cache (sectionIndexLost): a link that leads nowhere in
// its place is refused alike, said as what it is, not walked past.
TEST_F(LoaderTest, ServerModeTakesTheLostSectionIndexAsTheStoreDoes) {
  write(789160, "090715", territory("777"));
  const fs::path program = root_ / "program";
  fs::create_directories(program);
  const StoreSite server{program, root_};
  const fs::path query = queryFilePath(data(), 789160, "090715").path();
  const fs::path index = sectionIndexPath(data(), 789160, "090715").path();
  const fs::path cachedIndex = program / "data" / "tmp" / "s090715789160.sek";
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", false, server);
  ASSERT_TRUE(fs::exists(cachedIndex));
  fs::remove(index);
  fs::create_symlink(root_ / "gone.sek", index);
  for (const StoreSite& site : {site_, server}) {
    SCOPED_TRACE(site.programFolder.string());
    try {
      NactiVerziKU(s, 1, 789160, "090715", false, site);
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), "Soubor " + index.string() +
                              " je symbolický odkaz, který nevede k souboru (vede nikam nebo v kruhu).");
    }
    EXPECT_TRUE(s.empty());
  }
  EXPECT_TRUE(fs::exists(cachedIndex));
}

// A cached index left from before that cannot be removed when the store's
// index is lost is said to be that, with why, once: it is not read with the
// new query file and taken for a damaged store.
namespace refusing {
fs::path entry;
int refuse(const fs::path& p) { return p == entry ? EACCES : 0; }
}  // namespace refusing

TEST_F(LoaderTest, ACachedSectionIndexThatCannotBeRemovedIsSaidSo) {
  write(789160, "090715", territory("777"));
  const fs::path program = root_ / "program", cache = program / "data" / "tmp";
  fs::create_directories(program);
  const StoreSite server{program, root_};
  const fs::path query = queryFilePath(data(), 789160, "090715").path();
  const fs::path index = sectionIndexPath(data(), 789160, "090715").path();
  const fs::path cachedIndex = cache / "s090715789160.sek";
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", false, server);
  ASSERT_TRUE(fs::exists(cachedIndex));
  // The store's version written anew without its index, the old index's
  // copy still in the cache and not to be removed: by the system's refusal,
  // or a folder standing under its name.
  write(789160, "090715", territory("12345"));
  fs::remove(index);
  const std::string lead = "Soubor " + query.string() +
                           " nelze načíst: v mezipaměti zůstala stará kopie jeho indexu sekcí " + cachedIndex.string() +
                           ", kterou nelze odstranit: ";
  refusing::entry = cachedIndex;
  velan::testing::ScopedHook refusal(platform::setRemovalRefusal, refusing::refuse);
  try {
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    ADD_FAILURE() << "loaded";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.what(), lead + "chybí právo zápisu do adresáře " + cache.string() + ".");
  }
  refusal.restore();
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(fs::exists(cachedIndex));
  fs::remove(cachedIndex);
  fs::create_directories(cachedIndex / "inside");
  try {
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    ADD_FAILURE() << "loaded";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.what(), lead + "je to adresář.");
  }
  EXPECT_TRUE(fs::exists(cachedIndex / "inside"));
  fs::remove_all(cachedIndex);
  // What another user planted under its name is left alone: a link (to a
  // file elsewhere) and a file of that user's own.
  const fs::path elsewhere = root_ / "elsewhere.sek";
  platform::writeFileAtomic(velan::platform::Location(elsewhere), "kept");
  fs::create_symlink(elsewhere, cachedIndex);
  try {
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    ADD_FAILURE() << "loaded";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.what(), lead + "je to symbolický odkaz.");
  }
  EXPECT_TRUE(fs::is_symlink(cachedIndex));
  fs::remove(cachedIndex);
  platform::writeFileAtomic(velan::platform::Location(cachedIndex), "planted");
  velan::testing::giveToOtherUser(cachedIndex);
  try {
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    ADD_FAILURE() << "loaded";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.what(), lead + "patří jinému uživateli (nobody).");
  }
  EXPECT_EQ(platform::readFile(velan::platform::Location(cachedIndex)), "planted");
  EXPECT_EQ(platform::readFile(velan::platform::Location(elsewhere)), "kept");
  // A copy that can be removed goes, and the new query file loads.
  fs::remove_all(cachedIndex);
  write(789160, "090715", territory("777"));
  NactiVerziKU(s, 1, 789160, "090715", false, server);
  ASSERT_TRUE(fs::exists(cachedIndex));
  write(789160, "090715", territory("12345"));
  fs::remove(index);
  NactiVerziKU(s, 1, 789160, "090715", false, server);
  EXPECT_EQ(s.matTabPAR.lastRecord(), 3);
  EXPECT_FALSE(fs::exists(cachedIndex));
}

TEST_F(LoaderTest, AServerCopyThatIsNotWholeIsCopiedAgainOnce) {
  write(789160, "090715", territory("777"));
  const fs::path program = root_ / "program";
  fs::create_directories(program);
  const StoreSite server{program, root_};
  TableSet s;
  NactiVerziKU(s, 1, 789160, "090715", false, server);
  const fs::path cache = program / "data" / "tmp";
  // The copy of the query file or of its index damaged alone, keeping its
  // size and time (so it looks current): the load copies it again.
  for (const char* name : {"t090715789160.out", "s090715789160.sek"}) {
    const fs::path copy = cache / name;
    const auto time = fs::last_write_time(copy);
    std::string bytes = platform::readFile(velan::platform::Location(copy));
    bytes.replace(0, 4, std::string(4, '\x55'));
    platform::writeFileAtomic(velan::platform::Location(copy), bytes);
    fs::last_write_time(copy, time);
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    EXPECT_EQ(s.matTabPAR.lastRecord(), 3) << name;
    EXPECT_NE(platform::readFile(velan::platform::Location(copy)).substr(0, 4), std::string(4, '\x55')) << name;
  }
  // The store's own file damaged: refused, naming the store's file.
  const fs::path query = queryFilePath(data(), 789160, "090715").path();
  fs::resize_file(query, fs::file_size(query) - 5);
  try {
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    ADD_FAILURE() << "loaded";
  } catch (const TableError& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Soubor " + query.string() + " je poškozen: ", 0), 0u) << text;
    EXPECT_EQ(text.find(cache.string()), std::string::npos) << text;
  }
}

// Several reads of one territory at once by one user (two windows, or
// window-dump runs side by side), as threads of one run or as runs of their
// own, with no copy in the cache or a stale one: each reader may find the
// copy another reader is making or has just put in place, and none fails
// for it.
TEST_F(LoaderTest, ReadersAtOnceNeverFailOnEachOthersCacheCopies) {
  // Parcels enough that a copy takes a while.
  std::map<int, Table> sections = territory("777");
  Table& par = sections[table_no::PAR];
  const int parcels = 300;
  Table many;
  many.dimension(par.lastField(), parcels);
  for (int r = 1; r <= parcels; ++r)
    for (int f = 0; f <= par.lastField(); ++f) many.at(f, r) = r <= 3 ? par.at(f, r) : std::string(12, 'p');
  par = many;
  write(789160, "090715", sections);
  const fs::path program = root_ / "program", cache = program / "data" / "tmp";
  fs::create_directories(program);
  const StoreSite server{program, root_};
  auto loadOnce = [&] {
    TableSet s;
    NactiVerziKU(s, 1, 789160, "090715", false, server);
    return s.matTabPAR.lastRecord() == parcels;
  };
  ASSERT_TRUE(loadOnce());
  enum class Copy { None, Stale };
  enum class Readers { Threads, Runs };
  struct Case {
    Copy copy;
    Readers readers;
  };
  constexpr int kReaders = 8, kRounds = 4;
  for (const Case c : {Case{Copy::None, Readers::Threads}, Case{Copy::Stale, Readers::Threads},
                       Case{Copy::None, Readers::Runs}, Case{Copy::Stale, Readers::Runs}}) {
    SCOPED_TRACE(std::string(c.copy == Copy::None ? "no copy" : "a stale copy") + ", " +
                 (c.readers == Readers::Threads ? "threads" : "runs"));
    int failed = 0;
    std::string said;
    for (int round = 0; round < kRounds; ++round) {
      for (const char* name : {"t090715789160.out", "s090715789160.sek"})
        if (c.copy == Copy::None)
          fs::remove(cache / name);
        else
          fs::last_write_time(cache / name, fs::last_write_time(cache / name) - std::chrono::hours(1));
      if (c.readers == Readers::Threads) {
        std::latch start(kReaders);
        std::mutex lock;
        std::vector<std::thread> readers;
        for (int r = 0; r < kReaders; ++r)
          readers.emplace_back([&] {
            start.arrive_and_wait();
            try {
              if (loadOnce()) return;
            } catch (const std::exception& e) {
              const std::lock_guard<std::mutex> guard(lock);
              said = e.what();
            }
            const std::lock_guard<std::mutex> guard(lock);
            ++failed;
          });
        for (std::thread& t : readers) t.join();
      } else {
        // The runs wait until all are there, then load at once.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> runs;
        for (int r = 0; r < kReaders; ++r) {
          const pid_t child = ::fork();
          ASSERT_GE(child, 0);
          if (child == 0) {
            ::close(gate[1]);
            char b;
            (void)::read(gate[0], &b, 1);
            bool ok = false;
            try {
              ok = loadOnce();
            } catch (const std::exception&) {
            }
            ::_exit(ok ? 0 : 1);
          }
          runs.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t run : runs) {
          int status = 0;
          ::waitpid(run, &status, 0);
          if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
      }
    }
    EXPECT_EQ(failed, 0) << "of " << kReaders * kRounds << " loads; " << said;
    // Nothing of the copies' making is left behind.
    for (const auto& e : fs::directory_iterator(cache))
      EXPECT_FALSE(e.path().filename().string().ends_with("~")) << e.path();
  }
}

// Another territory's query file and section index under this territory's
// names (a store restored into the wrong folder) hold the parcels and
// title deeds of the other territory: damage, said naming the file, and
// nothing is loaded, in either set, with the index or placed by the walk;
// the parcel statistics of the database read it as damage too. Each
// territory's own files load.
TEST(LoaderTerritory, AQueryFileOfAnotherTerritoryIsDamage) {
  const velan::testing::TempFolder dir;
  const testing::BuiltStore built = generatedStore(dir.path(), 2, 40, 3);
  ASSERT_EQ(built.territories.size(), 2u);
  const std::int64_t a = built.territories[0], b = built.territories[1];
  const platform::Location data = built.dataLocation();
  const StoreSite site{built.root, built.root};
  TableSet set;
  for (const std::int64_t code : {a, b}) {
    NactiVerziKU(set, 1, code, built.version, false, site);
    EXPECT_GT(set.matTabPAR.lastRecord(), 0);
  }
  const platform::Location query = queryFilePath(data, b, built.version),
                           index = sectionIndexPath(data, b, built.version);
  platform::copyFileOver(queryFilePath(data, a, built.version), query);
  platform::copyFileOver(sectionIndexPath(data, a, built.version), index);
  const std::string said = "Soubor " + query.path().string() + " je poškozen: je to verze katastrálního území " +
                           territoryCodeText(a) + " (záznam 1 sekce PAR), ne " + territoryCodeText(b) + ".";
  for (const bool withIndex : {true, false}) {
    if (!withIndex) fs::remove(index.path());
    for (const int setNumber : {1, 2}) {
      SCOPED_TRACE(std::to_string(withIndex) + " " + std::to_string(setNumber));
      try {
        NactiVerziKU(set, setNumber, b, built.version, setNumber == 2, site);
        ADD_FAILURE() << "loaded";
      } catch (const TableError& e) {
        EXPECT_EQ(e.what(), said);
      }
      EXPECT_LE(set.matTabPAR.lastRecord(), 0);
      EXPECT_LE(set.matTabTEL.lastRecord(), 0);
    }
    const platform::Folder folder = platform::folderAt(data / territoryCodeText(b));
    try {
      NactiVerziStat(set, folder, query.filename().string(), b);
      ADD_FAILURE() << "counted";
    } catch (const TableError& e) {
      EXPECT_EQ(e.what(), said);
    }
  }
  NactiVerziKU(set, 1, a, built.version, false, site);
  EXPECT_GT(set.matTabPAR.lastRecord(), 0);
}

// Whether a version is whole is judged one way: checkVersionWhole, which
// decodes only what the checks read, accepts exactly the query files that
// the windows' load accepts and refuses the others in the load's words.
// Eight bytes overwritten at places across the file (a field's length, a
// header, a code word, text), with its section index and walked without
// it.
TEST(LoaderTerritory, TheCheckOfAWholeVersionAcceptsWhatTheLoadAccepts) {
  // What the check decodes of a section, the load decodes too.
  for (int code = 1; code <= kLastSectionCode; ++code) {
    const std::string columns = loaderColumns(code, 1, false);
    if (columns.empty()) continue;
    const std::vector<int> loaded = parseColumnList(columns, 1000);
    for (int c : linkColumns(code))
      EXPECT_NE(std::find(loaded.begin(), loaded.end(), c), loaded.end()) << tableName(code) << " " << c;
  }
  const velan::testing::TempFolder dir;
  const testing::BuiltStore built = generatedStore(dir.path(), 1, 30, 4);
  ASSERT_EQ(built.territories.size(), 1u);
  const std::int64_t code = built.territories[0];
  const platform::Location data = built.dataLocation();
  const StoreSite site{built.root, built.root};
  const platform::Location query = queryFilePath(data, code, built.version),
                           index = sectionIndexPath(data, code, built.version);
  const std::string bytes = platform::readFile(query), indexBytes = platform::readFile(index);
  const platform::Folder folder = platform::folderAt(data / territoryCodeText(code));
  // What the load and the check say of a version of the territory: the
  // same, "loaded" or why not.
  auto judged = [&](const std::string& version, const std::optional<std::string>& indexName) {
    std::string load = "loaded", check = "loaded";
    TableSet set;
    try {
      NactiVerziKU(set, 1, code, version, false, site);
    } catch (const TableError& e) {
      load = e.what();
    }
    try {
      checkVersionWhole(folder, queryFilePath(data, code, version).filename().string(), indexName, code);
    } catch (const TableError& e) {
      check = e.what();
    }
    EXPECT_EQ(check, load) << version;
    return load;
  };
  int accepted = 0, refused = 0;
  for (const bool withIndex : {true, false}) {
    if (withIndex)
      platform::writeFileAtomic(index, indexBytes);
    else
      fs::remove(index.path());
    for (const std::string& pattern : {std::string("XXXXXXXX"), std::string(8, '\0'), std::string(8, '\xff')})
      for (std::size_t at = 0; at + 8 <= bytes.size(); at += std::max<std::size_t>(1, bytes.size() / 97)) {
        std::string damaged = bytes;
        damaged.replace(at, 8, pattern);
        platform::writeFileAtomic(query, damaged);
        SCOPED_TRACE("at " + std::to_string(at) + (withIndex ? "" : ", walked"));
        const std::string load = judged(
            built.version, withIndex ? std::optional<std::string>(index.filename().string()) : std::nullopt);
        ++(load == "loaded" ? accepted : refused);
      }
  }
  // Both outcomes were met.
  EXPECT_GT(accepted, 20);
  EXPECT_GT(refused, 20);

  // What no overwritten bytes make. A file walked without its index that
  // lacks a whole section which its rows name, each such section in turn.
  platform::writeFileAtomic(query, bytes);
  const std::map<int, Table> sections = readQuerySections(query);
  int lacking = 0;
  for (const auto& [lost, table] : sections) {
    if (sectionWrittenWhenEmpty(lost)) continue;
    QueryFileWriter w;
    for (const auto& [c, t] : sections)
      if (c != lost) w.addSection(c, t);
    w.write(query, index);
    fs::remove(index.path());
    if (judged(built.version, std::nullopt) != "loaded") ++lacking;
  }
  EXPECT_GT(lacking, 2);
  // An empty block whose header gives more fields than any table has.
  std::vector<std::string> parcel(col::PAR::KATUZE_KOD + 1);
  parcel[col::PAR::ID] = "1";
  parcel[col::PAR::KATUZE_KOD] = std::to_string(code);
  testing::writeVersion(data.path(), code, "990101",
                        {{table_no::PAR, testing::makeTable({parcel})},
                         {table_no::BUD, Table::emptyTable()},
                         {table_no::RZO, Table::emptyTable()},
                         {table_no::VLA, Table::emptyTable()},
                         {table_no::JPV, Table::emptyTable()},
                         {table_no::LISTIN, Table::emptyTable()}});
  EXPECT_EQ(judged("990101", "s990101" + territoryCodeText(code) + ".sek"), "loaded");
  const SectionIndex placed = readSectionIndex(sectionIndexPath(data, code, "990101"));
  {
    std::fstream f(queryFilePath(data, code, "990101").path(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(placed.position(table_no::BUD) - 1 + 4);
    f.write("\x70\x11\x01\x00", 4);  // 70000 fields, no record
  }
  EXPECT_NE(judged("990101", "s990101" + territoryCodeText(code) + ".sek"), "loaded");
}

TEST(FixUps, ProtectionCodesByRecordNumberOrId) {
  Table par = rows(27, {});
  par.dimension(27, 100);
  for (int r = 1; r <= 100; ++r) par.at(0, r) = std::to_string(1000 + r);
  Table rzo = rows(10, {{{7, "A"}, {8, "5"}}, {{7, "B"}, {8, "1042"}}, {{7, "C"}, {8, "9999"}}, {{7, "D"}, {8, "x"}}});
  DoplnOchranu(par, rzo);
  EXPECT_EQ(par.at(3, 5), "A");
  EXPECT_EQ(par.at(3, 42), "B");
  // Without RZO rows nothing moves.
  Table p2 = rows(27, {{{3, "keep"}}});
  DoplnOchranu(p2, Table::emptyTable());
  EXPECT_EQ(p2.at(3, 1), "keep");
}

TEST(FixUps, UnitsWithoutBuildingFindItByTheirNumber) {
  // Field 7 as the import writes it: a row, or "0" when the unit's building
  // did not resolve. Houses 26, 12 and 1 stand in rows 1, 2 and 3.
  struct Case {
    std::string row, number, rlBuilding, want;
  };
  const Case cases[] = {
      {"0", "260001", "", "1"},   // 10000 x house 26 + 1
      {"", "260001", "", "1"},
      {"0", "12003", "", "3"},    // 12003 / 10000 is house 1 before 12003 / 1000
      {"0", "26007", "", "1"},    // no house 2: 26007 / 1000 is house 26
      {"0", "4005", "", "0"},     // no house 0 or 4: left as it was
      {"2", "260001", "", "2"},   // a resolved link stays
      {"0", "260001", "3", "3"},  // the RL row names the building first
  };
  for (const Case& c : cases) {
    TableSet set;
    set.matTabBUD = rows(12, {{{9, "26"}}, {{9, "12"}}, {{9, "1"}}});
    set.matTabJED = rows(14, {{{7, c.row}, {9, c.number}}});
    set.matTabRL = rows(12, {{{9, c.rlBuilding}, {10, c.rlBuilding.empty() ? "" : "1"}}});
    DoplnJednotky(set);
    EXPECT_EQ(set.matTabJED.at(7, 1), c.want) << c.row << " " << c.number;
  }
}

}  // namespace
}  // namespace velan::store
