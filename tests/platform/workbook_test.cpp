/*
 * Checks the workbook code of platform/workbook.h end to end on real files in each test's own
 * folder. WorkbookWriter collects cells in memory and save writes them as an xlsx, while
 * readFirstColumn, scanFirstColumn and readSheet tell xlsx, xls and plain text apart by content
 * and read them back. A save writes a temporary file that is then renamed into place, and hooks
 * set through setWorkbookTempObserver and setWorkbookRenameObserver let tests replace that file or
 * plant something under the workbook's name mid-save. Failures are checked as Czech messages
 * naming the file and the reason, with nothing left behind.
 */
#include "platform/workbook.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_messages.h"
#include "support/other_user.h"
#include "support/refusing_folders.h"
#include "support/scoped_hook.h"
#include "support/temp_folder.h"
#include "support/test_folder.h"
#include "support/zip_testing.h"

using namespace velan::platform;
namespace fs = std::filesystem;

namespace {

// The running test's own folder.
fs::path tempDir() { return velan::testing::currentTestFolder(); }

// Binary mode keeps CR and LF bytes exactly as given, which the line-ending cases depend on.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Workbook, WrittenTextCellsReadBackExactly) {
  const fs::path file = tempDir() / "cells.xlsx";
  WorkbookWriter w;
  // Texts a spreadsheet could take for a number, a date or a formula, together with markup
  // characters, blanks and an empty text, must all come back unchanged.
  const std::vector<std::string> texts = {"Parcela", "12/3", "+a", "=1+1", "  mezery  ", "Čestmír Ňůžek & <spol.>",
                                          "", "1.5.2009", "007"};
  // Rows are counted from 0 and column 0 is A, so these are cells A1 to A9.
  for (std::size_t i = 0; i < texts.size(); ++i) w.setText(static_cast<int>(i), 0, texts[i]);
  w.setNumber(9, 0, 123);
  w.setNumber(10, 0, 2.5);
  // Row 11 has only column B, yet it still counts as a row, and its column A reads as an empty
  // value.
  w.setText(11, 1, "B only");
  ASSERT_TRUE(w.save(file)) << w.error();

  const ColumnRead r = readFirstColumn(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.kind, WorkbookKind::Xlsx);
  // Twelve rows: nine texts, two numbers, and the row that has only column B.
  ASSERT_EQ(r.values.size(), 12u);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(r.values[i], texts[i]) << i;
  EXPECT_EQ(r.values[9], "123");
  // Number cells come back as their shortest decimal text.
  EXPECT_EQ(r.values[10], "2.5");
  EXPECT_EQ(r.values[11], "") << "the last row counts though its column A is empty";

  // The texts are typed text cells, never numbers or formulas.
  const auto sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->find("<f>"), std::string::npos);
  // The designation 12/3 is stored as an inline string rather than as a number or a shared string.
  EXPECT_NE(sheet->find("t=\"inlineStr\"><is><t>12/3</t>"), std::string::npos);
}

TEST(Workbook, FailedSaveSaysSoAndLeavesNoFile) {
  // The parent folder does not exist, so the save must fail.
  const fs::path file = tempDir() / "missing-folder" / "x.xlsx";
  WorkbookWriter w;
  w.setText(0, 0, "a");
  EXPECT_FALSE(w.save(file));
  EXPECT_NE(w.error().find("se nepodařilo uložit"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
  // The save must not have created the missing folder.
  EXPECT_TRUE(fs::is_empty(file.parent_path().parent_path()) || !fs::exists(file.parent_path()));

  WorkbookWriter tooWide;
  // Column 20000 lies beyond the 16384 columns an xlsx sheet allows, so this save fails too, and
  // no file is made.
  tooWide.setText(0, 20000, "a");
  const fs::path f2 = tempDir() / "wide.xlsx";
  EXPECT_FALSE(tooWide.save(f2));
  EXPECT_FALSE(fs::exists(f2));
}

// A folder that does not exist, or that refuses the user the program runs
// as, is said with the right that is missing and whose the folder is; a
// folder the user may enter and write but not list takes the workbook.
TEST(Workbook, AFolderThatRefusesTheWorkbookIsSaidWithWhy) {
  // This folder grants others write and enter rights but not read, so another user can create a
  // file in it but cannot list it.
  const velan::testing::RefusingFolders folders;
  const fs::path unlisted =
      folders.made("bez-vypisu", fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
  using Case = velan::testing::RefusingFolders::Refused;  // why empty: saved
  // Each refusing place comes with its expected reason; the unlisted folder is added with an empty
  // reason, meaning that save must succeed.
  std::vector<Case> cases = folders.places("x.xlsx");
  cases.push_back({"a folder the user may write but not list", unlisted / "x.xlsx", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The save runs as another user, so for the unlisted folder the permission bits for others are
    // the ones that apply.
    const std::string said = velan::testing::asOtherUser([&] {
      WorkbookWriter w;
      w.setText(0, 0, "a");
      return w.save(c.file) ? std::string() : w.error();
    });
    if (c.why.empty()) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(readFirstColumn(c.file).values, std::vector<std::string>{"a"});
      continue;
    }
    EXPECT_EQ(said, "Sešit " + c.file.string() + " se nepodařilo uložit (" + c.why + ").");
    EXPECT_FALSE(fs::exists(c.file));
  }
  // The read-only folder must stay empty: a refused save leaves neither a temporary file nor the
  // workbook there.
  EXPECT_EQ(std::distance(fs::directory_iterator(folders.readOnly), fs::directory_iterator()), 0) << "nothing left behind";
}

// A save cut short because the program holds as many files open as it may,
// wherever the save runs out of them (its temporary file, the workbook
// library's own work files, the reading back): said as such and in Czech,
// never as the library's guess of a missing right, nor as a crash; nothing
// is left behind. By a path and in an open folder alike.
TEST(Workbook, ASaveThatRunsOutOfFilesItMayHoldOpenIsSaidAsSuch) {
  const fs::path folder = tempDir() / "sesity";
  fs::create_directories(folder);
  int error = 0;
  // The open folder handle serves the save overload that takes a folder and a file name.
  const Folder open = openFolderByPath(folder, error);
  ASSERT_TRUE(open.isOpen());
  const fs::path file = folder / "x.xlsx";
  for (const bool inOpenFolder : {false, true}) {
    SCOPED_TRACE(inOpenFolder ? "in an open folder" : "by a path");
    int cut = 0;
    // Each round allows only `spare` more open files; raising it from 0 makes successive saves
    // fail at later steps until one has enough and succeeds.
    for (int spare = 0; spare < 16; ++spare) {
      SCOPED_TRACE(spare);
      const std::string said = velan::testing::withFilesLeft(spare, [&] {
        WorkbookWriter w;
        w.setText(0, 0, "a");
        w.setNumber(1, 0, 0.5);
        const bool saved = inOpenFolder ? w.save(open, "x.xlsx") : w.save(file);
        return saved ? std::string("saved") : w.error();
      });
      // The first count of spare files that suffices ends the loop; every smaller count must have
      // failed cleanly.
      if (said == "saved") break;
      ++cut;
      EXPECT_EQ(said.rfind("Sešit " + file.string() + " se nepodařilo uložit (", 0), 0u) << said;
      EXPECT_NE(said.find("program má otevřeno příliš mnoho souborů najednou (smí jich mít nejvýše 64)"),
                std::string::npos)
          << said;
      // Fragments of English system or library messages must not leak into the Czech text.
      for (const char* english : {"rror", "sually", "ermission"}) EXPECT_EQ(said.find(english), std::string::npos) << said;
      // A failed save removes its temporary file and leaves no partial workbook.
      EXPECT_TRUE(fs::is_empty(folder)) << "nothing left behind";
    }
    // At least three counts must fail before a save succeeds, so the limit is reached at more than
    // one stage of the save.
    EXPECT_GT(cut, 2);
    EXPECT_EQ(readFirstColumn(file).values, (std::vector<std::string>{"a", "0.5"}));
    // Removing the saved file lets the second round start from an empty folder as well.
    fs::remove(file);
  }
}

namespace swapping {
// temp records the temporary file's path as the hook received it; planted is the file copied or
// linked under that name.
fs::path temp, planted;
bool asLink = false;
// Puts another file, or a link to one, under the temporary file's name.
void replace(const fs::path& made) {
  // The path is kept so the test can name it in the expected message and remove it afterwards.
  temp = made;
  fs::remove(made);
  if (asLink)
    fs::create_symlink(planted, made);
  else
    fs::copy_file(planted, made);
}
// Saves a workbook of one cell over `target` while `setObserver` has
// replace() called; its error, or "" when it was saved.
std::string saveReplaced(WorkbookTempObserver (*setObserver)(WorkbookTempObserver), const fs::path& target) {
  // The planted file is rewritten on every call, so a later check can see that the save did not
  // write into it through a link.
  writeBytes(planted, "keep");
  // The hook installed here calls replace() during the save; restore() puts the previous hook back
  // before the result is returned, so later saves run without it.
  velan::testing::ScopedHook observer(setObserver, replace);
  WorkbookWriter w;
  w.setText(0, 0, "a");
  const bool saved = w.save(target);
  observer.restore();
  return saved ? std::string() : w.error();
}
}  // namespace swapping

TEST(Workbook, AReplacedTemporaryFileIsNeitherWrittenThroughNorPutInPlace) {
  const fs::path d = tempDir() / "swapped";
  fs::create_directories(d);
  const fs::path target = d / "export.xlsx";
  swapping::planted = d / "other.txt";
  // Both a link and a plain copy under the temporary name must be detected.
  for (bool asLink : {true, false}) {
    writeBytes(target, "old");
    swapping::asLink = asLink;
    // The temp observer hands replace() the temporary file's path while the save is under way.
    const std::string error = swapping::saveReplaced(setWorkbookTempObserver, target);
    EXPECT_EQ(error, "Sešit " + target.string() + " se nepodařilo uložit (jeho dočasný soubor " +
                         swapping::temp.string() + " byl během ukládání nahrazen jiným souborem).")
        << asLink;
    // Had the save written through the link, the other file would no longer hold keep.
    EXPECT_TRUE(readBytes(swapping::planted) == "keep") << "the other file written, " << asLink;
    EXPECT_TRUE(readBytes(target) == "old") << "the target replaced, " << asLink;
    // The target must remain the old regular file, not the planted link or copy.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << asLink;
    // Whatever stands under the temporary name is removed, so the next round starts clean.
    fs::remove(swapping::temp);
  }
  fs::remove_all(d);
}

// The temporary file replaced in the last moment, after it was written and
// checked, just before the rename: the target's name is checked after the
// rename, and both names go back as they stood, whether a target was there
// or not.
TEST(Workbook, ATemporaryFileReplacedJustBeforeTheRenameIsNotPutInPlace) {
  const fs::path d = tempDir() / "swapped-late";
  fs::create_directories(d);
  const fs::path target = d / "export.xlsx";
  swapping::planted = d / "other.txt";
  for (const bool targetThere : {true, false}) {
    // Each combination of an existing or absent target with a planted link or file is tried.
    for (const bool asLink : {true, false}) {
      SCOPED_TRACE(std::string(targetThere ? "a target" : "no target") + (asLink ? ", a link" : ", a file"));
      fs::remove(target);
      if (targetThere) writeBytes(target, "old");
      swapping::asLink = asLink;
      const std::string error = swapping::saveReplaced(setWorkbookRenameObserver, target);
      EXPECT_EQ(error, "Sešit " + target.string() + " se nepodařilo uložit (jeho dočasný soubor " +
                           swapping::temp.string() +
                           " byl před přejmenováním nahrazen jiným souborem, který program pod jménem sešitu nenechal).");
      EXPECT_EQ(readBytes(swapping::planted), "keep");
      if (targetThere) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(readBytes(target), "old");
      } else {
        // With no target there before, nothing may stand under the workbook's name afterwards: the
        // planted file is not left there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
      }
      // What was planted stands where it was planted.
      EXPECT_EQ(fs::is_symlink(fs::symlink_status(swapping::temp)), asLink);
      fs::remove(swapping::temp);
    }
  }
  // Untouched, the workbook takes the target's place and nothing is left
  // beside it.
  writeBytes(target, "old");
  WorkbookWriter w;
  w.setText(0, 0, "a");
  ASSERT_TRUE(w.save(target)) << w.error();
  EXPECT_EQ(readFirstColumn(target).values, std::vector<std::string>{"a"});
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // No temporary file remains beside the workbook and the other file.
  EXPECT_EQ(names, (std::vector<std::string>{"export.xlsx", "other.txt"}));
  fs::remove_all(d);
}

namespace standing {
// plant holds the current case's planting step, so plantNow, a plain function the hook can take,
// can call it.
std::function<void()> plant;
void plantNow(const fs::path&) { plant(); }
}  // namespace standing

// Only a file under the workbook's name is replaced: a folder (the user's
// own or another user's, empty or not), a link (to a file or to a folder)
// or a named pipe stays as it stands, whether it stood there before the
// save or came just before the workbook was put in its place, and the save
// is refused saying what stands there. Nothing else is left in the folder.
TEST(Workbook, OnlyAFileUnderTheWorkbooksNameIsReplaced) {
  const fs::path d = tempDir() / "standing";
  // Leftovers of an earlier run are cleared, so the final listing holds only the expected names.
  fs::remove_all(d);
  fs::create_directories(d);
  const fs::path target = d / "StatistikaParcel.xlsx";
  const fs::path other = d / "jiny.txt";
  writeBytes(other, "keep");
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;
  };
  const Case cases[] = {
      {"an empty folder", [&] { fs::create_directory(target); }, "adresář"},
      {"another user's folder that holds a file",
       [&] {
         fs::create_directory(target);
         writeBytes(target / "cizi.txt", "cizi");
         // Handing the folder to another user makes the message name that user as its owner.
         velan::testing::giveToOtherUser(target);
       },
       "adresář uživatele nobody"},
      {"a link to a file", [&] { fs::create_symlink(other, target); }, "symbolický odkaz"},
      {"another user's link to a folder",
       [&] {
         fs::create_symlink(d, target);
         velan::testing::giveToOtherUser(target);
       },
       "symbolický odkaz uživatele nobody"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); }, "pojmenovaná roura"},
  };
  for (const bool late : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (late ? ", planted just before the rename" : ", there before the save"));
      // Each case starts with nothing under the workbook's name.
      fs::remove_all(target);
      if (!late) c.plant();
      // lstat after the save examines a link itself rather than what it points to.
      struct stat before {};
      standing::plant = c.plant;
      // Only the late round installs a hook, which plants the case's object while the save is
      // under way; otherwise nothing is hooked.
      velan::testing::ScopedHook renameObserver(setWorkbookRenameObserver, late ? standing::plantNow : nullptr);
      WorkbookWriter w;
      w.setText(0, 0, "a");
      const bool saved = w.save(target);
      renameObserver.restore();
      EXPECT_FALSE(saved);
      EXPECT_EQ(w.error(), "Sešit " + target.string() + " se nepodařilo uložit (pod jeho jménem stojí " + c.said +
                               "; sešitem program nahradí jen obyčejný soubor).");
      // What was planted stands where it was, as it was.
      ASSERT_EQ(::lstat(target.c_str(), &before), 0);
      EXPECT_FALSE(S_ISREG(before.st_mode));
      if (S_ISDIR(before.st_mode) && before.st_uid != 0) {
        EXPECT_EQ(readBytes(target / "cizi.txt"), "cizi");
      }
      EXPECT_EQ(readBytes(other), "keep");
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
      std::sort(names.begin(), names.end());
      // Only the planted object and the other file remain; no temporary file is left.
      EXPECT_EQ(names, (std::vector<std::string>{"StatistikaParcel.xlsx", "jiny.txt"}));
    }
  }
  // A file there is replaced.
  fs::remove_all(target);
  // A plain file under the name is the one thing a save replaces.
  writeBytes(target, "old");
  WorkbookWriter w;
  w.setText(0, 0, "a");
  ASSERT_TRUE(w.save(target)) << w.error();
  EXPECT_EQ(readFirstColumn(target).values, std::vector<std::string>{"a"});
  fs::remove_all(d);
}

TEST(Workbook, KindIsRecognisedByContentNotName) {
  const fs::path d = tempDir();
  WorkbookWriter w;
  w.setText(0, 0, "x");
  // A workbook saved under a .txt name is still recognised as xlsx by its bytes.
  ASSERT_TRUE(w.save(d / "named.txt"));
  EXPECT_EQ(readFirstColumn(d / "named.txt").kind, WorkbookKind::Xlsx);
  // The .xls name is ignored: these bytes are plain text, and a line that later starts with PK
  // does not change that.
  writeBytes(d / "list.xls", "12\r\nst.5\r\n\r\nPK12\r\n");
  const ColumnRead t = readFirstColumn(d / "list.xls");
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.kind, WorkbookKind::Text);
  EXPECT_EQ(t.values, (std::vector<std::string>{"12", "st.5", "", "PK12"}));
  // The kind is decided from the leading bytes alone; these eight mark an xls.
  EXPECT_EQ(detectWorkbookKind(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), WorkbookKind::Xls);
}

TEST(Workbook, TextFilesAreCodePage1250UnlessUtf8) {
  const fs::path d = tempDir();
  writeBytes(d / "cp.txt", "\x8A\x9D\xE8\r\n");  // Šťč in code page 1250
  EXPECT_EQ(readFirstColumn(d / "cp.txt").values, (std::vector<std::string>{"Šťč"}));
  // A leading byte-order mark selects UTF-8 and is not part of the first value; a lone LF ends a
  // line too.
  writeBytes(d / "u.txt", "\xEF\xBB\xBFŠťč\n12\n");
  EXPECT_EQ(readFirstColumn(d / "u.txt").values, (std::vector<std::string>{"Šťč", "12"}));
  // A missing file fails with a message that names it.
  const ColumnRead missing = readFirstColumn(d / "none.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("none.txt"), std::string::npos);
}

TEST(Workbook, TextLinesEndAtCrLfOrCrLfAndStreamThroughABoundedBuffer) {
  const fs::path d = tempDir();
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"1\r2\r3\r", {"1", "2", "3"}},
      {"1\n2\n3", {"1", "2", "3"}},
      {"1\r\n2\r\n\r\n3\r\n", {"1", "2", "", "3"}},
      {"1\r\r\n2\n\r3", {"1", "", "2", "", "3"}},
      {"", {}},
  };
  // A lone CR, a lone LF and CR LF each end one line, so CR followed by CR LF, or LF followed by
  // CR, leaves an empty line between; an empty file gives no values.
  for (const auto& c : cases) {
    writeBytes(d / "lines.txt", c.bytes);
    EXPECT_EQ(readFirstColumn(d / "lines.txt").values, c.lines) << c.bytes;
  }
  // UTF-8 letters and a CR LF that straddle the reading steps of 64 KiB
  // (lines of 7 bytes: the steps end inside "Č", inside "č" and between CR
  // and LF).
  std::string many;
  // Each line has 7 bytes (x, two 2-byte letters, CR and LF), so 40000 lines make 280000 bytes,
  // more than four 64 KiB steps.
  for (int i = 0; i < 40000; ++i) many += "xČč\r\n";
  writeBytes(d / "many.txt", many);
  const ColumnRead all = readFirstColumn(d / "many.txt");
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.values, std::vector<std::string>(40000, "xČč"));
  // A line longer than a cell is cut at a letter; the reading stops when it
  // is told to.
  std::string longLine;
  for (int i = 0; i < 20000; ++i) longLine += "Š";
  writeBytes(d / "long.txt", longLine + "\n12\n");
  std::vector<ColumnValue> seen;
  std::vector<std::string> texts;
  ASSERT_TRUE(scanFirstColumn(d / "long.txt", [&](const ColumnValue& v) {
                seen.push_back(v);
                texts.emplace_back(v.text);
                return true;
              }).ok);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], longLine.substr(0, kMaxLineBytes - 1));
  // The cut line is flagged, and the next line still gets row number 1, so a cut line counts as a
  // single row.
  EXPECT_TRUE(seen[0].cut);
  EXPECT_EQ(texts[1], "12");
  EXPECT_EQ(seen[1].row, 1u);
  EXPECT_FALSE(seen[1].cut);
  // One byte that is no UTF-8 makes the whole file code page 1250.
  writeBytes(d / "cp.txt", many + "\x9A\n");
  std::size_t taken = 0;
  ASSERT_TRUE(scanFirstColumn(d / "cp.txt", [&](const ColumnValue& v) {
                // The UTF-8 bytes of Č and č, read as code page 1250, give four characters.
                EXPECT_EQ(v.text, "xÄŚÄŤ");
                ++taken;
                // Returning false after the first value stops the scan, so exactly one value is
                // taken.
                return false;
              }).ok);
  EXPECT_EQ(taken, 1u);
}

TEST(Workbook, DamagedWorkbooksGiveAnErrorNotACrash) {
  const fs::path d = tempDir();
  WorkbookWriter w;
  for (int i = 0; i < 200; ++i) w.setText(i, 0, "row " + std::to_string(i));
  ASSERT_TRUE(w.save(d / "good.xlsx"));
  const std::string good = readBytes(d / "good.xlsx");
  // Cut, and with bytes flipped in the middle: each either reads or fails cleanly.
  for (std::size_t cut : {std::size_t{4}, std::size_t{30}, good.size() / 2, good.size() - 10}) {
    // Cut at 4 bytes, at 30, at half and 10 bytes short of the end.
    writeBytes(d / "cut.xlsx", good.substr(0, cut));
    const ColumnRead r = readFirstColumn(d / "cut.xlsx");
    // A cut workbook may fail or be read as some other kind, but if it reads as xlsx with values,
    // its first value must still be row 0.
    EXPECT_FALSE(r.ok && r.kind == WorkbookKind::Xlsx && !r.values.empty() && r.values[0] != "row 0") << cut;
  }
  std::string flipped = good;
  // 64 bytes from a third of the way in are inverted; the read may still succeed, but if it fails,
  // it must say why.
  for (std::size_t i = flipped.size() / 3; i < flipped.size() / 3 + 64; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  writeBytes(d / "flip.xlsx", flipped);
  const ColumnRead f = readFirstColumn(d / "flip.xlsx");
  if (!f.ok) {
    EXPECT_FALSE(f.error.empty());
  }
  // The xls leading bytes followed by zeros: recognised as xls, yet refused.
  writeBytes(d / "bad.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'));
  const ColumnRead x = readFirstColumn(d / "bad.xls");
  EXPECT_FALSE(x.ok);
  EXPECT_EQ(x.kind, WorkbookKind::Xls);
}

TEST(Workbook, ReadsXlsWorkbooks) {
  const fs::path fixture = fs::path(VELAN_SOURCE_DIR) / "tests/platform/data/parcely.xls";
  // The test is skipped where the sample file is absent.
  if (!fs::exists(fixture)) GTEST_SKIP() << "no .xls sample";
  const ColumnRead r = readFirstColumn(fixture);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.kind, WorkbookKind::Xls);
  ASSERT_GE(r.values.size(), 4u);
  EXPECT_EQ(r.values[0], "Parcela");
  EXPECT_EQ(r.values[1], "123");
  EXPECT_EQ(r.values[2], "st.45/2");
  EXPECT_EQ(r.values[3], "Čejč");
}

TEST(Workbook, NumberTexts) {
  EXPECT_EQ(numberText(123), "123");
  // Negative zero prints as 0, and large values switch to exponent form.
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(0.1), "0.1");
  EXPECT_EQ(numberText(1e20), "1e+20");
}

// Number cells hold the shortest decimal that reads back as their value:
// the file says 0.5943 where the library alone writes 0.5943000000000001.
TEST(Workbook, NumberCellsHoldTheirShortestDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.5943, "0.5943"},     {98.3787, "98.3787"}, {0.0724, "0.0724"},  {0.0865, "0.0865"},
                        {0.5005, "0.5005"},     {123, "123"},         {2.5, "2.5"},        {-12.35, "-12.35"},
                        {1000000, "1000000"},   {0, "0"},             {0.1 + 0.2, "0.30000000000000004"},
                        {1e-7, "1e-07"},        {1e20, "1e+20"},      {123456789012345, "123456789012345"}};
  const fs::path file = tempDir() / "numbers.xlsx";
  WorkbookWriter w;
  w.setText(0, 0, "Výměra");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The stored text is the shortest decimal that reads back as the value; 0.1 + 0.2 is not 0.3
    // in binary, so its text keeps all seventeen digits.
    EXPECT_EQ(numberCellText(cases[i].value), cases[i].text);
    w.setNumber(static_cast<int>(i) + 1, 0, cases[i].value);
    // Column B holds the same value with a display format, which must not change the stored text.
    w.setNumber(static_cast<int>(i) + 1, 1, cases[i].value, "###0.0000");
  }
  w.setFitColumns(true);
  ASSERT_TRUE(w.save(file)) << w.error();
  const auto sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    for (const char* col : {"A", "B"}) {
      // Row 1 holds the caption, so case i sits in A(i+2) and B(i+2).
      const std::string ref = std::string(col) + std::to_string(i + 2);
      const std::size_t at = sheet->find("<c r=\"" + ref + "\"");
      ASSERT_NE(at, std::string::npos) << ref;
      // Only this one cell's text is searched, so a match cannot come from a neighbouring cell.
      const std::string cell = sheet->substr(at, sheet->find("</c>", at) - at);
      EXPECT_NE(cell.find("<v>" + std::string(cases[i].text) + "</v>"), std::string::npos) << cell;
    }
  // Read back as the values they were; the text cell stays text.
  const SheetRead back = readSheet(file);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.rows[0][0], (SheetCell{"Výměra", false}));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const SheetCell& c = back.rows[i + 1][0];
    EXPECT_TRUE(c.number);
    // Each cell reads back as a number whose text is numberText of the value, for example 2.5 as
    // 2.5.
    EXPECT_EQ(c.text, numberText(cases[i].value));
  }
}

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// The relationship namespace, used both for the r: prefix in the workbook and as the base of each
// relationship type.
const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook made by hand: its first sheet is "first.xml", a second sheet
// stands at the usual name of a first one.
Members handMadeWorkbook(const std::string& sheetData, const std::string& sharedStrings = {}) {
  // Sheet A, listed first, points through rId7 to first.xml by an absolute path that steps up and
  // back down; sheet B points to sheet1.xml, whose "wrong sheet" text would show a wrong choice.
  // first.xml uses an x: namespace prefix. Member order matters: entry 3 is first.xml, which tests
  // replace by index.
  Members m = {
      {"xl/workbook.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns:r=\"") + kRels +
                              "\"><sheets><sheet name=\"A\" sheetId=\"2\" r:id=\"rId7\"/>"
                              "<sheet name=\"B\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       std::string("<Relationships><Relationship Id=\"rId1\" Type=\"") + kRels +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId7\" Type=\"" + kRels +
           "/worksheet\" Target=\"/xl/worksheets/../worksheets/first.xml\"/><Relationship Id=\"rId3\" Type=\"" +
           kRels + "/sharedStrings\" Target=\"strings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>wrong "
                                   "sheet</t></is></c></row></sheetData></worksheet>"},
      {"xl/worksheets/first.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                  "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  "<x:sheetData>" + sheetData + "</x:sheetData></x:worksheet>"}};
  if (!sharedStrings.empty()) m.emplace_back("xl/strings.xml", "<sst>" + sharedStrings + "</sst>");
  return m;
}

// The one message for any xlsx that cannot be read, whatever went wrong inside it.
std::string unreadable(const fs::path& file) { return "Soubor " + file.string() + " nelze přečíst jako sešit."; }

}  // namespace

TEST(Workbook, XlsxCellsAreReadAsTheSheetShowsThemInRowOrder) {
  const fs::path file = tempDir() / "hand.xlsx";
  velan::testing::writeZip(
      file,
      handMadeWorkbook(
          // Rows named out of order; cells in other columns; a row without a number follows row 2.
          "<row r=\"5\"><c r=\"B5\"><v>9</v></c><c r=\"A5\" t=\"b\"><v>1</v></c></row>"
          "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" t=\"s\"><v>0</v></c></row>"
          "<row><c r=\"A3\"><v>0.30000000000000004</v></c></row>"
          "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>"
          "<row r=\"4\"><c t=\"inlineStr\"><is><r><t>st.</t></r><r><t xml:space=\"preserve\">45/2 &amp; &#x17D;</t>"
          "</r><rPh><t>phonetic</t></rPh></is></c><c><v>1</v></c></row>"
          "<row r=\"7\"><c r=\"A7\"><v>1.5E3</v></c></row>"
          "<row r=\"8\"><c r=\"A8\"><v>123</v></c></row>"
          "<row r=\"9\"><c r=\"A9\" t=\"str\"><v>a_x000D_b</v></c></row>"
          "<row r=\"10\"><c r=\"A10\" t=\"s\"><v>99</v></c></row>",
          "<si><t>other column</t></si><si><r><t>Parcela</t></r><rPh><t>x</t></rPh></si><si><t>12/3</t></si>"));
  const ColumnRead r = readFirstColumn(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.kind, WorkbookKind::Xlsx);
  // In row order: 1 is shared string 1 with its phonetic run dropped; 2 is string 2; 3 is the
  // unnumbered row after 2, its number shortened to 0.3; 4 joins the rich runs and decodes the
  // entities; 5 is a boolean; 6 is absent, so empty; 7 reads 1.5E3 as 1500; 9 decodes the escaped
  // carriage return; 10 has an out-of-range string index and reads as empty.
  EXPECT_EQ(r.values, (std::vector<std::string>{"Parcela", "12/3", "0.3", "st.45/2 & Ž", "True", "", "1500", "123",
                                                "a\rb", ""}));
}

TEST(Workbook, DamagedXlsxIsRefusedWithTheUsualMessage) {
  const fs::path d = tempDir() / "damaged";
  fs::create_directories(d);
  WorkbookLimits limits;
  // Parts are limited to 1 MiB, so the 4 MiB sheet below is too big; with the default limits the
  // same sheet reads, as checked further down.
  limits.maxPartBytes = 1 << 20;

  const Members good = handMadeWorkbook("<row r=\"1\"><c r=\"A1\"><v>12</v></c></row>");
  velan::testing::writeZip(d / "good.xlsx", good);
  ASSERT_TRUE(readFirstColumn(d / "good.xlsx", limits).ok);
  const std::string goodBytes = readBytes(d / "good.xlsx");

  const auto withSheet = [&](const std::string& sheet) {
    Members m = good;
    m[3].second = sheet;
    return m;
  };
  // Ten entities, each defined as ten references to the one before, so l9 would expand to 10^9
  // copies of lol.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 10; ++i)
    laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
      std::string s;
      for (int k = 0; k < 10; ++k) s += "&l" + std::to_string(i - 1) + ";";
      return s;
    }() + "\">";
  laughs += "]><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&l9;</t></is></c></row>"
            "</sheetData></worksheet>";
  std::string nested = "<worksheet><sheetData>";
  // 100000 nested elements.
  for (int i = 0; i < 100000; ++i) nested += "<a>";
  for (int i = 0; i < 100000; ++i) nested += "</a>";
  nested += "</sheetData></worksheet>";
  // 4 MiB of blanks, over the 1 MiB part limit.
  const std::string bomb = "<worksheet><sheetData>" + std::string(4 << 20, ' ') + "</sheetData></worksheet>";

  struct Case {
    std::string name;
    Members members;
  };
  // Also refused: an entity that names a file on the system, an entity that is never declared, a
  // sheet that is never closed, and a row number above 1048576, the last row of an xlsx sheet.
  const std::vector<Case> cases = {
      {"bomb", withSheet(bomb)},
      {"laughs", withSheet(laughs)},
      {"external-entity", withSheet("<!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><worksheet><sheetData>"
                                    "<row><c t=\"inlineStr\"><is><t>&x;</t></is></c></row></sheetData></worksheet>")},
      {"undeclared-entity", withSheet("<worksheet><sheetData><row><c t=\"str\"><v>&x;</v></c></row></sheetData>"
                                      "</worksheet>")},
      {"nested", withSheet(nested)},
      {"unclosed", withSheet("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")},
      {"row-past-the-last", withSheet("<worksheet><sheetData><row r=\"1048577\"/></sheetData></worksheet>")},
      {"laughs-in-strings",
       [&] {
         Members m = withSheet("<worksheet><sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData></worksheet>");
         // The same entity nesting, placed in the shared strings part instead of the sheet.
         m.emplace_back("xl/strings.xml", laughs);
         return m;
       }()},
  };
  for (const Case& c : cases) {
    const fs::path file = d / (c.name + ".xlsx");
    velan::testing::writeZip(file, c.members);
    const ColumnRead r = readFirstColumn(file, limits);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.kind, WorkbookKind::Xlsx) << c.name;
    // Every kind of damage gives the same message, and the kind stays xlsx because the archive
    // itself was recognised.
    EXPECT_EQ(r.error, unreadable(file)) << c.name;
  }

  // A bomb whose archive declares a small size: the unpacked bytes are counted.
  std::string lying = readBytes(d / "bomb.xlsx");
  const std::string sheetName = "xl/worksheets/first.xml";
  int patched = 0;
  // The uncompressed size of the sheet member is overwritten with 16 in both zip records: the name
  // starts 30 bytes after a local header with the size at offset 22, and 46 bytes after a central
  // directory entry with the size at offset 24.
  for (std::size_t at = 0; (at = lying.find(sheetName, at)) != std::string::npos; at += sheetName.size()) {
    if (at >= 30 && lying.compare(at - 30, 4, "PK\x03\x04") == 0) {
      lying.replace(at - 30 + 22, 4, std::string("\x10\0\0\0", 4));  // local header
      ++patched;
    } else if (at >= 46 && lying.compare(at - 46, 4, "PK\x01\x02") == 0) {
      lying.replace(at - 46 + 24, 4, std::string("\x10\0\0\0", 4));  // central directory
      ++patched;
    }
  }
  // Exactly one local header and one central directory entry must have been changed.
  ASSERT_EQ(patched, 2);
  writeBytes(d / "lying.xlsx", lying);
  // The reader counts the bytes it unpacks, so the small declared size does not let the 4 MiB
  // through.
  EXPECT_FALSE(readFirstColumn(d / "lying.xlsx", limits).ok);
  EXPECT_TRUE(readFirstColumn(d / "bomb.xlsx").ok) << "within the bound the same sheet reads";

  // Cut anywhere, the archive is refused.
  for (std::size_t cut : {goodBytes.size() - 1, goodBytes.size() - 22, goodBytes.size() / 2, std::size_t{10}}) {
    // Cut one byte short, 22 bytes short, at half and after 10 bytes; each cut must give the usual
    // message.
    const fs::path file = d / ("cut" + std::to_string(cut) + ".xlsx");
    writeBytes(file, goodBytes.substr(0, cut));
    const ColumnRead r = readFirstColumn(file, limits);
    EXPECT_FALSE(r.ok) << cut;
    EXPECT_EQ(r.error, unreadable(file)) << cut;
  }
}

TEST(Workbook, ParcelListsWrittenByLibreOfficeReadBack) {
  // Needs LibreOffice: the list is saved, converted to xlsx and to xls by soffice, and each
  // conversion must read back as the same texts.
  const QString soffice = QStandardPaths::findExecutable("soffice");
  ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice is missing: scripts/setup.sh installs it";
  const fs::path d = tempDir() / "libreoffice";
  fs::remove_all(d);
  fs::create_directories(d);
  // A list as a user types it: designations as text, plain numbers as numbers.
  const std::vector<std::string> list = {"Parcela", "12",     "12/3", "12//2", "st.45/2", "PKst.12", "EN12/3",
                                         "*12",     "**",     "007",  "123",   "7",       "Čejč 5"};
  WorkbookWriter w;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Only 123 and 7 are written as numbers; 007 stays text, so its leading zeros survive.
    if (list[i] == "123" || list[i] == "7")
      w.setNumber(static_cast<int>(i), 0, std::stod(list[i]));
    else
      w.setText(static_cast<int>(i), 0, list[i]);
  }
  const fs::path source = d / "seznam.xlsx";
  ASSERT_TRUE(w.save(source)) << w.error();
  // Points soffice at a profile inside the test folder, so the conversion neither uses nor changes
  // the user's own profile.
  const QString profile = QString::fromStdString("file://" + (d / "profile").string());
  for (const char* format : {"xlsx", "xls"}) {
    const fs::path out = d / format;
    const int rc = QProcess::execute(soffice, {"-env:UserInstallation=" + profile, "--headless", "--convert-to", format,
                                               "--outdir", QString::fromStdString(out.string()),
                                               QString::fromStdString(source.string())});
    ASSERT_EQ(rc, 0) << format;
    const fs::path converted = out / (std::string("seznam.") + format);
    ASSERT_TRUE(fs::exists(converted)) << format;
    const ColumnRead r = readFirstColumn(converted);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.kind, std::string(format) == "xls" ? WorkbookKind::Xls : WorkbookKind::Xlsx);
    EXPECT_EQ(r.values, list) << format;
  }
  const auto app = velan::testing::zipMember(d / "xlsx" / "seznam.xlsx", "docProps/app.xml");
  ASSERT_TRUE(app);
  // The converted file's app.xml names LibreOffice, showing the file came from the conversion and
  // not from WorkbookWriter.
  EXPECT_NE(app->find("LibreOffice"), std::string::npos) << "the workbook was written by LibreOffice";
}
