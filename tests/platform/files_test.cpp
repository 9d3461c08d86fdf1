/*
 * Tests the file layer of the platform code: name lookup that ignores case, sorted listings,
 * atomic and in-place writes, syncing and removal of folder trees, and the Czech texts that
 * explain each failure. Each test makes its own fresh temporary folder through TempDir or
 * TempFolder. It plants regular files, symbolic and hard links, named pipes or folders under the
 * names the code will touch, calls the platform function, and checks both the result and that
 * nothing outside the target changed. Hooks installed through ScopedHook observe or refuse
 * operations for one scope. The tests run through asOtherUser or giveToOtherUser expect texts
 * naming root as the owner, so they hold only when the suite runs as root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/copying.h"
#include "platform/file_error.h"
#include "platform/folder_making.h"
#include "platform/held_folder.h"
#include "platform/lines.h"
#include "platform/links.h"
#include "platform/listing.h"
#include "platform/mapped_file.h"
#include "platform/own_files.h"
#include "platform/renaming.h"
#include "platform/resolve.h"
#include "platform/sync.h"
#include "platform/temp_names.h"
#include "support/locked_folder.h"
#include "support/other_user.h"
#include "support/scoped_hook.h"
#include "support/swapped_folder.h"
#include "support/temp_folder.h"

using namespace velan::platform;

namespace {
// The folder member must stay declared before `path`, because `path` is bound to `folder.path()`
// during construction; the other order would bind the reference to an unconstructed object.
struct TempDir {
  velan::testing::TempFolder folder{"velan-files-"};
  const fs::path& path = folder.path();
};
// Binary mode keeps "\r\n" byte for byte. The temporary stream is flushed and closed at the end of
// the statement, so the file is complete before the next line reads it. A missing parent folder
// makes the write fail silently.
void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
}  // namespace

// Both lookups return the entry's real spelling on disk. They differ only when nothing matches:
// resolveNoCase still yields a path, while findNoCase yields an empty optional.
TEST(Files, NamesMatchWithoutRegardToCase) {
  TempDir t;
  put(t.path / "VerzeKU.txt", "x");
  fs::create_directory(t.path / "DATA");
  EXPECT_EQ(findNoCase(t.path, "verzeku.TXT"), t.path / "VerzeKU.txt");
  EXPECT_EQ(resolveNoCase(t.path, "data"), t.path / "DATA");
  // No entry matches "nove.txt", so the name is joined to the base as given; this is the path a
  // new file would be created under.
  EXPECT_EQ(resolveNoCase(t.path, "nove.txt"), t.path / "nove.txt");
  EXPECT_FALSE(findNoCase(t.path / "missing", "x").has_value());
}

// Files and folders are listed apart: the folders made here never appear among the files. A folder
// that does not exist gives an empty list rather than an exception.
TEST(Files, ListingsAreSorted) {
  TempDir t;
  for (const char* n : {"c.out", "a.out", "b.out"}) put(t.path / n, "");
  fs::create_directory(t.path / "789160");
  fs::create_directory(t.path / "16");
  EXPECT_EQ(listFiles(velan::platform::Location(t.path)), (std::vector<std::string>{"a.out", "b.out", "c.out"}));
  EXPECT_EQ(listFolders(velan::platform::Location(t.path)), (std::vector<std::string>{"16", "789160"}));
  EXPECT_TRUE(listFiles(velan::platform::Location(t.path / "none")).empty());
}

// Both failure paths throw FileError: writing into a folder that is missing, and reading a file
// that is missing.
TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir t;
  const auto p = t.path / "tt16.dat";
  put(p, "old content that is longer");
  writeFileAtomic(velan::platform::Location(p), "new");
  // The old content was longer than "new", so reading exactly "new" shows the file was replaced
  // whole, with no tail left from before.
  EXPECT_EQ(readFile(velan::platform::Location(p)), "new");
  // Only the target is listed, so the temporary sibling used for the write did not outlive the
  // call.
  EXPECT_EQ(listFiles(velan::platform::Location(t.path)), std::vector<std::string>{"tt16.dat"});
  EXPECT_THROW(writeFileAtomic(velan::platform::Location(t.path / "missing" / "x"), "a"), FileError);
  EXPECT_THROW(readFile(velan::platform::Location(t.path / "missing.dat")), FileError);
}

// Neither planted link may lead the write into `secret`: the one under the temporary name, nor the
// one standing in place of the target.
TEST(Files, APlantedLinkIsNeverWrittenThrough) {
  TempDir t;
  const auto secret = t.path / "secret";
  put(secret, "kept");
  put(t.path / "tt.d06", "old");
  // A link under the temporary name the write once used, and one under the
  // target's own name.
  fs::create_symlink(secret, t.path / "tt.d06.tmp~");
  fs::create_symlink(secret, t.path / "tt.d05");
  writeFileAtomic(velan::platform::Location(t.path / "tt.d06"), "names and birth numbers");
  writeFileAtomic(velan::platform::Location(t.path / "tt.d05"), "parts");
  EXPECT_EQ(readFile(velan::platform::Location(secret)), "kept");
  // The planted temporary-name link survives untouched, so the write must have made its temporary
  // under a different name.
  EXPECT_TRUE(fs::is_symlink(t.path / "tt.d06.tmp~"));
  EXPECT_FALSE(fs::is_symlink(t.path / "tt.d06"));
  EXPECT_EQ(readFile(velan::platform::Location(t.path / "tt.d06")), "names and birth numbers");
  // tt.d05 is now a regular file holding the new text, so the link was replaced by the rename
  // rather than written through.
  EXPECT_FALSE(fs::is_symlink(t.path / "tt.d05"));
  EXPECT_EQ(readFile(velan::platform::Location(t.path / "tt.d05")), "parts");
  // Each temporary file is new and has a name of its own.
  const TempFile a = createTempBeside(velan::platform::Location(t.path / "x")), b = createTempBeside(velan::platform::Location(t.path / "x"));
  EXPECT_NE(a.path.path(), b.path.path());
  EXPECT_EQ(a.path.path().parent_path(), t.path);
  ::close(a.fd);
  ::close(b.fd);
}

// "AAA" is shorter than b's old text, so the exact match proves copyFileOver truncates the target.
// Afterwards a no longer exists and c holds its bytes.
TEST(Files, CopyOverwritesAndMoveMoves) {
  TempDir t;
  put(t.path / "a", "AAA");
  put(t.path / "b", "much longer old text");
  copyFileOver(velan::platform::Location(t.path / "a"), velan::platform::Location(t.path / "b"));
  EXPECT_EQ(readFile(velan::platform::Location(t.path / "b")), "AAA");
  moveFile(velan::platform::Location(t.path / "a"), velan::platform::Location(t.path / "c"));
  EXPECT_FALSE(fileExists(velan::platform::Location(t.path / "a")));
  EXPECT_EQ(readFile(velan::platform::Location(t.path / "c")), "AAA");
}

TEST(Files, SplitLinesHandlesCrLfAndLf) {
  EXPECT_EQ(splitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // The first "\r\n" ends "a" and the second ends an empty line. A final terminator adds no
  // further empty element, and empty input gives no lines at all.
  EXPECT_EQ(splitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(splitLines("").empty());
}

// Every write to /dev/full fails with ENOSPC. The Location passed to writeAll is used only for the
// message text, so it need not exist.
TEST(Files, AFullDiskSaysSo) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  try {
    velan::platform::writeAll(fd, "bytes", velan::platform::Location("/data/610001/t250101610001.out"));
    ADD_FAILURE() << "written";
  } catch (const velan::platform::FileError& e) {
    EXPECT_STREQ(e.what(), "Soubor /data/610001/t250101610001.out nelze zapsat: na disku není dost místa.");
  }
  ::close(fd);
  // Without a known reason (EIO), the text is the plain refusal. EDQUOT gets the same wording as a
  // full device.
  EXPECT_EQ(velan::platform::cannotWriteText(velan::platform::Location("/a/b"), EIO), "Soubor /a/b nelze zapsat.");
  EXPECT_EQ(velan::platform::cannotWriteText(velan::platform::Location("/a/b"), EDQUOT), "Soubor /a/b nelze zapsat: na disku není dost místa.");
}


namespace {
// Shared with the observer below. The test resets `syncs` before using it, because these variables
// live for the whole test process.
fs::path syncedTree;
int syncs = 0;
void noteTree(const fs::path& p) {
  syncedTree = p;
  ++syncs;
}
}  // namespace

// The tree holds a link to a file outside it, a dangling link and a named pipe. The sync must
// finish with one observer call for the top folder, leave the outside file alone, and must not
// open the pipe, which would block.
TEST(Files, AFolderTreeIsSyncedWithoutFollowingLinksOrOpeningPipes) {
  TempDir t;
  const fs::path tree = t.path / "data-nova";
  fs::create_directories(tree / "610001");
  fs::create_directories(tree / "empty");
  for (int i = 0; i < 20; ++i) put(tree / "610001" / ("t" + std::to_string(i) + ".out"), std::string(1000, 'x'));
  put(tree / "cisel.dat", "codes");
  put(t.path / "outside", "kept");
  fs::create_symlink(t.path / "outside", tree / "link");
  fs::create_symlink(t.path / "nowhere", tree / "dangling");
  ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0600), 0);  // opening it would wait for a writer
  // Installs noteTree through setSyncObserver for as long as syncObserver lives, so each sync of a
  // tree is counted.
  velan::testing::ScopedHook syncObserver(setSyncObserver, noteTree);
  syncs = 0;
  syncFolderTree(velan::platform::Location(tree));
  EXPECT_EQ(syncs, 1);
  EXPECT_EQ(syncedTree, tree);
  EXPECT_EQ(readFile(velan::platform::Location(t.path / "outside")), "kept");
  // A folder that is not there cannot be made durable.
  try {
    // The missing folder throws before the observer is reached; the unchanged count below confirms
    // this.
    syncFolderTree(velan::platform::Location(t.path / "missing"));
    ADD_FAILURE() << "synced";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Data ve složce " + (t.path / "missing").string() + " nelze uložit na disk.");
  }
  EXPECT_EQ(syncs, 1);
}

// The first half checks normal use of OwnFile in both modes. The second half plants five kinds of
// entry under the name, tries each in both modes, and checks the exact refusal text, that `secret`
// is unchanged, and that a dangling link's target is never created.
TEST(Files, AnOwnFileIsNeverOpenedThroughALinkNorWaitedOnAsAPipe) {
  TempDir t;
  const fs::path secret = t.path / "secret";
  put(secret, "kept");
  const fs::path name = t.path / "prot.lst";
  // Written, appended to, emptied.
  {
    OwnFile f(velan::platform::Location(name), OwnFile::Mode::Append);
    f.write("one\r\n");
    // flush puts the text on disk while f is still open, so the read sees it before the scope
    // ends.
    f.flush();
    EXPECT_EQ(readFile(velan::platform::Location(name)), "one\r\n");
  }
  {
    OwnFile f(velan::platform::Location(name), OwnFile::Mode::Append);
    // Append mode counts the bytes already in the file: "one\r\n" is 5 bytes, so written() starts
    // at 5, not 0.
    EXPECT_EQ(f.written(), 5u);
    f.write("two\r\n");
  }
  // The second block never flushed, so ending the OwnFile's scope is what left "two\r\n" on disk.
  EXPECT_EQ(readFile(velan::platform::Location(name)), "one\r\ntwo\r\n");
  {
    OwnFile f(velan::platform::Location(name), OwnFile::Mode::Replace);
    f.write("new");
    f.close();
  }
  EXPECT_EQ(readFile(velan::platform::Location(name)), "new");
  // The name must be free before the loop plants its entries.
  fs::remove(name);

  // What another user may plant under the name: a link (to a file, to
  // nowhere, to itself) or a named pipe.
  struct Planted {
    const char* what;
    std::string message;
  };
  // Expected texts come from the same helpers the code uses; the exact wording of those helpers is
  // pinned down separately after the loop. A dangling link gets the same text as a link to a file.
  const Planted cases[] = {
      {"link", linkNotWrittenText(velan::platform::Location(name))},
      {"hard link", hardLinkNotWrittenText(velan::platform::Location(name))},
      {"dangling", linkNotWrittenText(velan::platform::Location(name))},
      {"pipe", "Soubor " + name.string() + " nelze otevřít pro zápis: není to obyčejný soubor."},
      {"folder", "Soubor " + name.string() + " nelze otevřít pro zápis: je to adresář."},
  };
  // The name is removed at the end of every iteration, so each plant starts from a free name.
  for (const Planted& c : cases)
    for (const auto mode : {OwnFile::Mode::Append, OwnFile::Mode::Replace}) {
      const std::string kind = c.what;
      if (kind == "link") fs::create_symlink(secret, name);
      if (kind == "hard link") fs::create_hard_link(secret, name);
      if (kind == "dangling") fs::create_symlink(t.path / "nowhere", name);
      if (kind == "pipe") { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }
      if (kind == "folder") fs::create_directory(name);
      try {
        OwnFile f(velan::platform::Location(name), mode);
        f.write("protocol");
        // Reached only if both the open and the write succeeded, which is the outcome every case
        // forbids.
        ADD_FAILURE() << "opened " << kind;
      } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << kind;
      }
      // For the hard link, `secret` is the very file under the name, so any write in either mode
      // would have changed it.
      EXPECT_EQ(readFile(velan::platform::Location(secret)), "kept");
      // Opening the dangling link with creation would have made "nowhere"; its absence shows the
      // link was not followed.
      EXPECT_FALSE(fs::exists(t.path / "nowhere"));
      fs::remove(name);
    }
  EXPECT_EQ(linkNotWrittenText(velan::platform::Location(name)), "Místo souboru je symbolický odkaz " + name.string() +
                                          ".\r\nProgram do svých souborů přes odkazy nezapisuje; odkaz odstraňte "
                                          "(nebo jej nahraďte souborem, na který ukazuje).");
  EXPECT_EQ(hardLinkNotWrittenText(velan::platform::Location(name)), "Místo souboru je pevný odkaz " + name.string() +
                                              " (soubor má i jiné jméno).\r\nProgram do svých souborů přes odkazy "
                                              "nezapisuje; odkaz odstraňte (soubor pod svým jiným jménem zůstane).");
}

// The removal goes on past an entry it cannot remove. It reports that entry and removes the link,
// not the file it names. Once the folder is unlocked, a second call finishes the job, and a call
// on a tree that is gone reports nothing.
TEST(Files, ARemovalRemovesWhatItCanAndSaysWhatItCannot) {
  TempDir t;
  const fs::path tree = t.path / "data-nova";
  fs::create_directories(tree / "610001");
  fs::create_directories(tree / "18");
  put(tree / "610001" / "t250101610001.out", "version");
  put(tree / "18" / "tt18.dat", "table");
  put(tree / "cisel.dat", "codes");
  put(t.path / "outside", "kept");
  fs::create_symlink(t.path / "outside", tree / "link");

  std::optional<RemovalFailure> failure;
  {
    // The lock lasts only for this scope. Removal runs inside it, so the file in 610001 cannot be
    // unlinked.
    const velan::testing::LockedFolder locked(tree / "610001");
    failure = removeOwnTree(velan::platform::Location(tree));
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->entry, tree / "610001" / "t250101610001.out");
  // The reason blames the folder's write right, not the file's, because removing a name needs
  // write access to the folder holding it.
  EXPECT_EQ(removalReason(*failure), "chybí právo zápisu do adresáře " + (tree / "610001").string());
  // The rest went; the link went, not what it names.
  EXPECT_TRUE(fs::exists(tree / "610001" / "t250101610001.out"));
  EXPECT_FALSE(fs::exists(tree / "18"));
  EXPECT_FALSE(fs::exists(tree / "cisel.dat"));
  EXPECT_FALSE(fs::is_symlink(tree / "link"));
  EXPECT_EQ(readFile(velan::platform::Location(t.path / "outside")), "kept");

  EXPECT_FALSE(removeOwnTree(velan::platform::Location(tree)).has_value());
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_FALSE(removeOwnTree(velan::platform::Location(tree)).has_value());  // nothing there: nothing to say
}

// With EACCES, the reason depends on the action and on what exists. A name not yet there blames
// the folder it would go into, an existing file blames itself, and listing blames the read right.
// Errors without their own wording, such as EIO, are given by number.
TEST(Files, FailureReasons) {
  TempDir t;
  put(t.path / "soubor", "x");
  EXPECT_EQ(failureReason(FileAction::Open, velan::platform::Location(t.path / "novy"), EACCES),
            "chybí právo zápisu do adresáře " + t.path.string());
  EXPECT_EQ(failureReason(FileAction::Open, velan::platform::Location(t.path / "soubor"), EACCES),
            "chybí právo zápisu do souboru " + (t.path / "soubor").string());
  EXPECT_EQ(failureReason(FileAction::List, velan::platform::Location(t.path), EACCES), "chybí právo čtení adresáře " + t.path.string());
  EXPECT_EQ(failureReason(FileAction::Open, velan::platform::Location(t.path / "x"), ENOSPC), "na disku není dost místa");
  EXPECT_EQ(failureReason(FileAction::Open, velan::platform::Location(t.path / "x"), EROFS), "disk je připojen jen pro čtení");
  EXPECT_EQ(failureReason(FileAction::Open, velan::platform::Location(t.path / "x"), ELOOP), "je to symbolický odkaz");
  EXPECT_EQ(failureReason(FileAction::Remove, velan::platform::Location(t.path / "x"), EIO), "chyba systému č. " + std::to_string(EIO));
  EXPECT_EQ(missingFileText(velan::platform::Location("")), "Nebyl zadán žádný soubor.");
  // What is missing is named; a folder that is there is never said not to
  // exist (the root, /proc: a folder of the kernel's that takes no file).
  const fs::path missing = t.path / "chybi";
  const struct {
    FileAction action;
    fs::path p;
    int error;
    std::string said;
  } missingCases[] = {
      {FileAction::Open, missing / "x", ENOENT, "adresář " + missing.string() + " neexistuje"},
      {FileAction::Open, t.path / "soubor" / "x", ENOTDIR, "adresář " + (t.path / "soubor").string() + " neexistuje"},
      {FileAction::List, missing, ENOENT, "adresář " + missing.string() + " neexistuje"},
      {FileAction::List, t.path / "soubor", ENOTDIR, (t.path / "soubor").string() + " není adresář"},
      {FileAction::Read, missing, ENOENT, "soubor " + missing.string() + " neexistuje"},
      {FileAction::Remove, missing, ENOENT, missing.string() + " neexistuje"},
      {FileAction::Open, "/proc/nahled1.txt", ENOENT, "adresář /proc nedovoluje zakládat soubory"},
      {FileAction::List, "/velan-chybi", ENOENT, "adresář /velan-chybi neexistuje"},
  };
  // Streaming c.p labels any mismatch with the path of the case that failed.
  for (const auto& c : missingCases) EXPECT_EQ(failureReason(c.action, velan::platform::Location(c.p), c.error), c.said) << c.p;
}

namespace {
using velan::testing::treeOf;

// A store of three folders (and a file at its top).
void putStore(const fs::path& data, const std::string& text) {
  // Every store has the same names, so a link from one store into another leads to files the
  // removal would also try to delete.
  for (const char* folder : {"18", "5", "610001"}) {
    fs::create_directories(data / folder);
    put(data / folder / "a.dat", text);
    put(data / folder / "b.dat", text);
  }
  put(data / "cisel.dat", text);
}
}  // namespace

// The removal must never delete anything in `other`, even when a folder of the tree is replaced by
// a link into it during the removal. The whole of `other` is compared before and after.
TEST(Files, ARemovalNeverFollowsAFolderSwappedForALink) {
  TempDir t;
  const fs::path tree = t.path / "data-nova", other = t.path / "other" / "data";
  putStore(other, "another store");
  const auto otherBefore = treeOf(other);
  struct Case {
    fs::path swap, to;
    std::string said;  // what the removal says of the swapped folder ("" when it says nothing)
  };
  // The entries go in the order of their names: 18/a.dat is removed first,
  // and the swap comes just before it. By then the folder being removed and
  // folder 18 are open; folder 5 is not yet reached and is found a link.
  const Case cases[] = {
      {tree, other, "je to symbolický odkaz"},  // the name leads to a link once the folder is emptied
      {tree / "18", other / "18", "je to symbolický odkaz"},
      {tree / "5", other / "5", ""},  // a link, removed as a link (the folder moved beside it stays)
  };
  for (const Case& c : cases) {
    // Restaged every case, because the previous case removed or changed the tree.
    putStore(tree, "staged");
    {
      const velan::testing::SwapOnFirstRemoval swap(c.swap, c.to);
      const auto failure = removeOwnTree(velan::platform::Location(tree));
      // done() confirms the swap really happened, so the case tested what it claims.
      EXPECT_TRUE(swap.done()) << c.swap;
      if (c.said.empty()) {
        // With no reason expected, the link itself is gone: symlink_status does not follow it, so
        // nothing at all stands under the name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.swap))) << c.swap;
      } else {
        ASSERT_TRUE(failure.has_value()) << c.swap;
        EXPECT_EQ(failure->entry, c.swap);
        EXPECT_EQ(removalReason(*failure), c.said) << c.swap;
      }
    }
    EXPECT_EQ(treeOf(other), otherBefore) << c.swap;
    // The link is left or removed as a link, never followed.
    EXPECT_EQ(readFile(velan::platform::Location(other / "18" / "a.dat")), "another store");
    fs::remove(c.swap);
    // The cleanup uses the "-moved" name, beside the swapped name, where the folder the swap
    // displaced stands.
    fs::remove_all(c.swap.string() + "-moved");
    fs::remove_all(tree);
  }
}

// The same against a thread that keeps swapping the folders of the tree for
// links, at moments the removal cannot foresee.
TEST(Files, ARemovalRacedBySwapsOfItsFoldersNeverReachesWhatTheLinksName) {
  // Forty folders over thirty rounds give the racing thread many chances to swap a folder while
  // the removal is inside it.
  TempDir t;
  const fs::path tree = t.path / "data-nova", other = t.path / "other" / "data";
  std::vector<fs::path> folders;
  // The names run 600000 to 600039, each with a same-named folder in `other`, so every link the
  // race makes leads to a folder that holds an a.dat.
  for (int n = 0; n < 40; ++n) {
    const std::string name = std::to_string(600000 + n);
    fs::create_directories(other / name);
    put(other / name / "a.dat", "another store");
    folders.push_back(tree / name);
  }
  const auto otherBefore = treeOf(other);
  long flips = 0;
  for (int round = 0; round < 30; ++round) {
    for (const fs::path& f : folders) {
      fs::create_directories(f);
      for (const char* file : {"a.dat", "b.dat", "c.dat"}) put(f / file, "staged");
    }
    {
      const velan::testing::FlippingFolders race(folders, other);
      (void)removeOwnTree(velan::platform::Location(tree));
      flips += race.flips();
    }
    fs::remove_all(tree);
  }
  // Requires at least one swap over all rounds, so the test cannot pass without a race having
  // taken place.
  EXPECT_GT(flips, 0);
  EXPECT_EQ(treeOf(other), otherBefore);
}

// Only a folder the program's own user owns is removed. A link, a file, a named pipe or another
// user's folder at the top is refused: the failure is marked foreign, names the top entry, gives a
// reason, and leaves the entry standing.
TEST(Files, OnlyAFolderOfTheProgramOwnIsRemovedAsSuch) {
  TempDir t;
  const fs::path outside = t.path / "outside";
  putStore(outside, "kept");
  const auto outsideBefore = treeOf(outside);
  struct Case {
    const char* what;
    std::string reason;  // empty: removed
  };
  const Case cases[] = {
      {"own folder", ""},
      {"link", "je to symbolický odkaz"},
      {"file", "je to soubor"},
      {"pipe", "je to pojmenovaná roura"},
      {"other user's folder", "patří jinému uživateli (nobody)"},
  };
  const fs::path p = t.path / "data-stara-0123456789ab";
  for (const Case& c : cases) {
    const std::string what = c.what;
    // A store is written first, even in the other user's case, so that case can check its contents
    // survived.
    if (what == "own folder" || what == "other user's folder") putStore(p, "left");
    if (what == "other user's folder") velan::testing::giveToOtherUser(p);
    if (what == "link") fs::create_directory_symlink(outside, p);
    if (what == "file") put(p, "a user's file");
    if (what == "pipe") {
      ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    }
    const auto failure = removeOwnTree(velan::platform::Location(p));
    if (c.reason.empty()) {
      EXPECT_FALSE(failure.has_value()) << what;
      EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << what;
    } else {
      ASSERT_TRUE(failure.has_value()) << what;
      // foreign marks that the top entry itself is not the program's own, as against a failure
      // deeper in the tree.
      EXPECT_TRUE(failure->foreign) << what;
      EXPECT_EQ(failure->entry, p);
      EXPECT_EQ(removalReason(*failure), c.reason) << what;
      EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << what;
      if (what == "other user's folder") {
        EXPECT_EQ(readFile(velan::platform::Location(p / "610001" / "a.dat")), "left");
      }
    }
    EXPECT_EQ(treeOf(outside), outsideBefore) << what;
    // For the link case, remove_all removes only the link, so `outside` stays whole for the next
    // case.
    fs::remove_all(p);
  }
  EXPECT_FALSE(removeOwnTree(velan::platform::Location(p)).has_value());  // nothing there: nothing to say
}

// removeFile takes a path relative to a held folder. It returns true only when it removed a file,
// and false for a file already gone, for a folder, or when a folder on the way is a link.
TEST(Files, AFileBelowAFolderIsRemovedThroughTheFoldersOnTheWay) {
  TempDir t;
  const fs::path data = t.path / "data", outside = t.path / "outside";
  putStore(data, "store");
  putStore(outside, "kept");
  int error = 0;
  // openFolderByPath reports its errno through `error`; the test only checks isOpen.
  const velan::platform::Folder held = velan::platform::openFolderByPath(data, error);
  ASSERT_TRUE(held.isOpen());
  EXPECT_TRUE(removeFile(held / "610001/a.dat"));
  EXPECT_FALSE(fs::exists(data / "610001" / "a.dat"));
  EXPECT_FALSE(removeFile(held / "610001/a.dat"));  // gone
  EXPECT_FALSE(removeFile(held / "610001"));        // a folder is not a file
  EXPECT_TRUE(fs::is_directory(data / "610001"));
  // A folder on the way swapped for a link leads nowhere.
  fs::remove_all(data / "18");
  // outside/18 holds an a.dat, so following the link would have found a file to delete.
  fs::create_directory_symlink(outside / "18", data / "18");
  EXPECT_FALSE(removeFile(held / "18/a.dat"));
  EXPECT_EQ(readFile(velan::platform::Location(outside / "18" / "a.dat")), "kept");
}

// One entry removed as every removal removes it: a file, a link as a link,
// a folder only when empty; the test refusal is asked first.
TEST(Files, OneEntryIsRemovedAsEveryRemovalRemovesIt) {
  // removeEntry returns 0 or an errno value; 0 also means nothing stood there. In these calls the
  // flag is false for files and links and true for folders. A folder with content gives ENOTEMPTY.
  TempDir t;
  const fs::path data = t.path / "data", outside = t.path / "outside";
  putStore(data, "store");
  putStore(outside, "kept");
  fs::create_directory_symlink(outside / "18", data / "odkaz");
  fs::create_directory(data / "prazdny");
  int error = 0;
  const velan::platform::Folder held = velan::platform::openFolderByPath(data, error);
  ASSERT_TRUE(held.isOpen());
  EXPECT_EQ(removeEntry(held / "610001/a.dat", false), 0);
  EXPECT_FALSE(fs::exists(data / "610001" / "a.dat"));
  EXPECT_EQ(removeEntry(held / "610001/a.dat", false), 0);  // nothing there
  EXPECT_EQ(removeEntry(held / "odkaz", false), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "odkaz")));
  EXPECT_EQ(readFile(velan::platform::Location(outside / "18" / "a.dat")), "kept");
  EXPECT_EQ(removeEntry(held / "18", true), ENOTEMPTY);
  {
    // The unary + turns the captureless lambda into a plain function pointer. Every removal is
    // refused with EACCES while `refuse` lives.
    const velan::testing::ScopedHook refuse(setRemovalRefusal, +[](const fs::path&) { return EACCES; });
    EXPECT_EQ(removeEntry(held / "prazdny", true), EACCES);
  }
  // The same call succeeds once the hook's scope has ended, so the EACCES came only from the
  // refusal hook.
  EXPECT_EQ(removeEntry(held / "prazdny", true), 0);
  EXPECT_FALSE(fs::exists(data / "prazdny"));
}

// The text names what stands in place of the file: nothing, a folder or a named pipe. For a link,
// it names where the link leads and what is there. A dangling link and a link to itself both get
// the "nowhere or in a loop" wording.
TEST(Files, WhatStandsInPlaceOfAFileIsSaid) {
  TempDir t;
  const fs::path p = t.path / "tt18.dat";
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), "Soubor " + p.string() + " neexistuje.");
  fs::create_directory(p);
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), "Místo souboru " + p.string() + " je adresář; není to obyčejný soubor.");
  fs::remove(p);
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), "Místo souboru " + p.string() + " je pojmenovaná roura; není to obyčejný soubor.");
  fs::remove(p);
  // A link that leads to no file: where it leads and what stands there, or
  // that it leads nowhere or round in a loop.
  const std::string link = "Soubor " + p.string() + " je symbolický odkaz, který nevede k souboru";
  fs::create_directory_symlink(t.path / "." / "", p);
  // The expected target is canonical(t.path), so the text gives the resolved folder, not the path
  // spelled with "." and a trailing separator.
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), link + ": vede k " + fs::canonical(t.path).string() + ", a tam je adresář.");
  fs::remove(p);
  fs::create_symlink("/dev/null", p);
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), link + ": vede k /dev/null, a tam je zařízení.");
  fs::remove(p);
  fs::create_symlink(t.path / "nic", p);
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), link + " (vede nikam nebo v kruhu).");
  fs::remove(p);
  // A link to itself cannot be resolved; it fails with a loop, as a link to nothing fails with a
  // missing target, and both give one text.
  fs::create_symlink(p, p);
  EXPECT_EQ(missingFileText(velan::platform::Location(p)), link + " (vede nikam nebo v kruhu).");
  EXPECT_EQ(std::string(kindText(S_IFSOCK)), "soket");
  EXPECT_EQ(std::string(kindText(S_IFCHR)), "zařízení");
}

// A name counts as the program's own temporary only if it is a non-empty name, a dot, exactly
// twelve lowercase hex digits and ".tmp~". The table varies one part at a time.
TEST(Files, TemporaryFilesBearNamesOfTheProgramOwn) {
  TempDir t;
  const TempFile made = createTempBeside(velan::platform::Location(t.path / "tt.d06"));
  ::close(made.fd);
  const std::string name = made.path.filename().string();
  EXPECT_TRUE(isTempFileName(name)) << name;
  // rfind with position 0 is a prefix check: the temporary's name starts with the target's full
  // name and a dot.
  EXPECT_EQ(name.rfind("tt.d06.", 0), 0u);
  struct Case {
    const char* name;
    bool own;
  };
  const Case cases[] = {
      {"tt.d06.a1b2c3d4e5f6.tmp~", true},
      {"prot.lst.0a1b2c3d4e5f.tmp~", true},
      {"poznamky.tmp~", false},
      {".a1b2c3d4e5f6.tmp~", false},               // no name before the digits
      {"tt.d06.A1B2C3D4E5F6.tmp~", false},         // the program writes small letters
      {"tt.d06.a1b2c3d4e5.tmp~", false},           // ten digits
      {"tt.d06.a1b2c3d4e5f6a.tmp~", false},        // thirteen
      {"tt.d06a1b2c3d4e5f6.tmp~", false},          // no dot before the digits
      {"tt.d06.a1b2c3d4e5g6.tmp~", false},         // not hex
      {"tt.d06.a1b2c3d4e5f6.tmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isTempFileName(c.name), c.own) << c.name;
  EXPECT_EQ(tempFileName("VerzeKU.txt", "0a1b2c3d4e5f"), "VerzeKU.txt.0a1b2c3d4e5f.tmp~");
}

// Run as another user, both the atomic write and the rename over the old file must throw
// FolderError. The text names the folder that refuses, with its owner, group and mode, and the old
// content stays.
TEST(Files, AFolderThatRefusesAWriteIsNamedAsItIsWithWhy) {
  TempDir t;
  const fs::path folder = t.path / "data-nova" / "610001";
  fs::create_directories(folder);
  put(folder / "t.out", "old");
  // Made by the other user in a folder of that user's own.
  const fs::path made = t.path / "own" / "made.out";
  // The source file sits in a folder handed to the other user, so only the target folder can
  // refuse the rename.
  fs::create_directories(made.parent_path());
  put(made, "new");
  velan::testing::giveToOtherUser(made.parent_path());
  // Another user, who may not write into the folder.
  const std::string said = velan::testing::asOtherUser([&] {
    std::string out;
    try {
      writeFileAtomic(velan::platform::Location(folder / "t.out"), "new");
      out += "written;";
    } catch (const FolderError& e) {
      out += std::string(e.what()) + ";";
    }
    try {
      renameOver(velan::platform::Location(made), velan::platform::Location(folder / "t.out"));
      out += "renamed";
    } catch (const FolderError& e) {
      out += e.what();
    }
    return out;
  });
  // The folder that refuses is named with whose it is.
  const std::string refusal = "Soubor " + (folder / "t.out").string() +
                              " nelze zapsat: chybí právo zápisu do adresáře " + folder.string() +
                              " (vlastník root, skupina root, práva rwxr-xr-x).";
  // The same refusal text is expected twice, once from each attempt, joined by ";".
  EXPECT_EQ(said, refusal + ";" + refusal);
  EXPECT_EQ(readFile(velan::platform::Location(folder / "t.out")), "old");
  EXPECT_EQ(cannotWriteText(velan::platform::Location("/a/b"), EROFS), "Soubor /a/b nelze zapsat: disk je připojen jen pro čtení.");
}

// A right that the file system denies is named with the entry that denies
// it and whose that entry is, never a bare "nelze otevřít": a folder on the
// way that may not be entered, a file that may not be read or written, an
// entry of another user in a folder with the sticky bit.
TEST(Files, ARightDeniedIsNamedWithTheEntryThatDeniesItAndWhoseItIs) {
  // Modes are set to deny the other user in four ways: entering `closed` (0700), reading or
  // writing privateFile (0600), and renaming a folder of root's inside a sticky folder (01777).
  TempDir t;
  const fs::path closed = t.path / "610001", inside = closed / "t250101610001.out";
  const fs::path open = t.path / "data", privateFile = open / "cisel1.dat";
  const fs::path sticky = t.path / "root", other = sticky / "data";
  for (const fs::path& folder : {closed, open, sticky, other}) fs::create_directories(folder);
  put(inside, "version");
  put(privateFile, "codes");
  ::chmod(closed.c_str(), 0700);
  ::chmod(privateFile.c_str(), 0600);
  ::chmod(sticky.c_str(), 01777);
  ::chmod(other.c_str(), 0777);
  // The test runs as root, so every entry it made is owned by root and its group.
  const std::string root = " (vlastník root, skupina root, práva ";
  const std::string enter = "Soubor " + inside.string() + " nelze otevřít: chybí právo vstupu do adresáře " +
                            closed.string() + root + "rwx------).";
  const std::string read = "Soubor " + privateFile.string() + " nelze otevřít: chybí právo čtení souboru " +
                           privateFile.string() + root + "rw-------).";
  const std::string write = "Soubor " + privateFile.string() + " nelze otevřít pro zápis: chybí právo zápisu do " +
                            "souboru " + privateFile.string() + root + "rw-------).";
  const std::string rename = "chybí právo přejmenovat nebo odstranit " + other.string() + root + "rwxrwxrwx): adresář " +
                             sticky.string() + root +
                             "rwxrwxrwt) má bit sticky, takže cizí položky v něm smí přejmenovat nebo odstranit jen "
                             "jejich vlastník, vlastník adresáře nebo správce";
  const std::string said = velan::testing::asOtherUser([&] {
    std::string out;
    // Each step adds one line, "done" or the FileError text, so the lines follow the order of the
    // steps.
    auto attempt = [&out](const std::function<void()>& step) {
      try {
        step();
        out += "done\n";
      } catch (const FileError& e) {
        out += std::string(e.what()) + "\n";
      }
    };
    attempt([&] { ::close(openForReading(velan::platform::Location(inside), Links::Refuse)); });
    // missingFileText gives the same right-to-enter refusal, not a claim that the file is missing,
    // since the file cannot be seen through the closed folder.
    out += missingFileText(velan::platform::Location(inside)) + "\n";
    attempt([&] { MappedFile(velan::platform::Location(inside), MappedFile::Pages::Whole, MappedFile::Writes::ByRename); });
    attempt([&] { readFile(velan::platform::Location(privateFile)); });
    attempt([&] { OwnFile(velan::platform::Location(privateFile), OwnFile::Mode::Append); });
    // errno is read right after the failed rename; 0 stands for success. failureReason then gives
    // the sticky-bit explanation for it.
    const int renamed = ::rename(other.c_str(), (sticky / "data-stara").c_str()) == 0 ? 0 : errno;
    out += failureReason(FileAction::Remove, velan::platform::Location(other), renamed) + "\n";
    // `open` was never chmodded, so its expected mode rwxr-xr-x depends on a umask of 022 when it
    // was created.
    attempt([&] { makeFolders(velan::platform::Location(open / "tmp")); });
    return out;
  });
  const std::string make = "Adresář " + (open / "tmp").string() + " nelze vytvořit: chybí právo zápisu do adresáře " +
                           open.string() + root + "rwxr-xr-x).";
  EXPECT_EQ(said, enter + "\n" + enter + "\n" + enter + "\n" + read + "\n" + write + "\n" + rename + "\n" + make + "\n");
  // Where the user's rights deny nothing, the plain reason.
  EXPECT_EQ(failureReason(FileAction::Read, velan::platform::Location(privateFile), EACCES), "chybí právo čtení souboru " + privateFile.string());
}

// A folder that cannot be made or opened because the program holds as many
// files open as it may (a tree deeper than the descriptors the user may
// hold), and a folder named by a path that ends in "..", are said with
// their real cause, not as a bare refusal or an error number.
TEST(FileMessages, TooManyOpenFilesAndAPathEndingInTwoDotsAreSaidAsSuch) {
  // Tests run under a descriptor limit of 64 must name the limit, not give a bare refusal. A path
  // ending in ".." is refused because it names no usable folder.
  const velan::testing::TempFolder t;
  const fs::path open = t.path() / "otevreny";
  fs::create_directories(open / "stojici");
  constexpr rlim_t kMost = 64;
  // Runs `step` with all but `spare` of the descriptors the program may
  // hold in use; what it throws.
  const auto withFilesUsedUp = [](int spare, const std::function<void()>& step) {
    // The limit is set as both soft and hard value. If setrlimit fails, the "(no limit)" result
    // makes the comparison fail visibly.
    return velan::testing::asUser({::geteuid(), ::getegid(), {}, -1}, [&] {
      const rlimit most{kMost, kMost};
      if (::setrlimit(RLIMIT_NOFILE, &most) != 0) return std::string("(no limit)");
      std::vector<int> held;
      // Opens /dev/null until open fails, which uses up every free descriptor. Closing `spare` of
      // them then leaves exactly that many free.
      for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
      for (int i = 0; i < spare && !held.empty(); ++i, held.pop_back()) ::close(held.back());
      try {
        step();
        return std::string("done");
      } catch (const FileError& e) {
        return std::string(e.what());
      }
    });
  };
  const std::string tooMany = "program má otevřeno příliš mnoho souborů najednou (smí jich mít nejvýše " +
                              std::to_string(kMost) + ")";
  struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string said;
  };
  const Case cases[] = {
      {"a deep folder made",
       [&] { return withFilesUsedUp(1, [&] { makeFolders(Location(open / "a" / "b" / "c")); }); },
       "Adresář " + (open / "a").string() + " nelze vytvořit: " + tooMany + "."},
      {"a folder of the import's made and held",
       [&] {
         int error = 0;
         // Opened before the descriptors are used up, so the later attempt has to make and open
         // 693936 with none to spare.
         const Folder holder = openFolderByPath(open, error);
         return withFilesUsedUp(0, [&] { HeldFolder(holder, "693936"); });
       },
       "Adresář " + (open / "693936").string() + " nelze vytvořit: " + tooMany + "."},
      {"a folder whose path ends in ..",
       [&] {
         try {
           (void)openFolderByOwnLinks(open / "stojici" / "..", "", false);
           return std::string("done");
         } catch (const FileError& e) {
           return std::string(e.what());
         }
       },
       "Adresář " + (open / "stojici" / "..").string() + " nelze otevřít: cesta končí „..“, a to není jméno "
           "adresáře, které program může použít."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.said);
  }
}

// A rename where nothing stands under the new name never replaces what does;
// where the file system has no renameat2 flags (an older kernel, a network
// share) it is a plain rename, and an exchange is refused as the system
// refuses it.
TEST(Files, ARenameWhereFreeWorksWithoutRenameat2sFlagsAndAnExchangeSaysItCannot) {
  // renameWhereFree refuses an occupied target with EEXIST and otherwise renames. exchangeEntries
  // swaps two names. When the flags are forced off, the exchange gives EINVAL while a rename to a
  // free name still works.
  const velan::testing::TempFolder t;
  int error = 0;
  const Folder folder = openFolderByPath(t.path(), error);
  ASSERT_TRUE(folder.isOpen());
  fs::create_directories(t.path() / "a");
  fs::create_directories(t.path() / "b" / "inside");
  for (const bool flagsMissing : {false, true}) {
    SCOPED_TRACE(flagsMissing);
    const velan::testing::ScopedHook flags(forceRenameWithoutFlags, flagsMissing);
    if (!flagsMissing) {
      EXPECT_EQ(renameWhereFree(folder / "a", folder / "b"), EEXIST);
      EXPECT_EQ(exchangeEntries(folder / "a", folder / "b"), 0);
      // After the exchange, a holds what was in b; the second exchange swaps them back, so the
      // next checks start from the first layout.
      EXPECT_TRUE(fs::exists(t.path() / "a" / "inside"));
      EXPECT_EQ(exchangeEntries(folder / "a", folder / "b"), 0);
    } else {
      EXPECT_EQ(exchangeEntries(folder / "a", folder / "b"), EINVAL);
    }
    EXPECT_EQ(renameWhereFree(folder / "a", folder / "c"), 0);
    EXPECT_TRUE(fs::is_directory(t.path() / "c"));
    // Renaming c back to a restores the folder names, so the next pass of the loop sees the same
    // layout.
    EXPECT_EQ(renameWhereFree(folder / "c", folder / "a"), 0);
    EXPECT_TRUE(fs::exists(t.path() / "b" / "inside"));
  }
}
