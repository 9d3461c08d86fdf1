// Below an open folder nothing is reached through a link, nor above it: the
// platform's file calls on an entry whose way holds a link (as its first
// folder, a middle one, or as the entry itself), on an entry named by ".."
// or by a whole path. Each on both roads: the kernel resolving below the
// folder (openat2), and a component at a time (where the kernel cannot).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/copying.h"
#include "platform/file_error.h"
#include "platform/folder.h"
#include "platform/folder_making.h"
#include "platform/listing.h"
#include "platform/own_files.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/resolve.h"
#include "support/refused_call.h"
#include "support/scoped_hook.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace velan::platform;

namespace {

void put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string plainRead(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything below `top` as it stands (links not followed): each entry's
// kind and a file's bytes or a link's text.
std::map<std::string, std::string> snapshot(const fs::path& top) {
  std::map<std::string, std::string> seen;
  if (!fs::is_directory(fs::symlink_status(top))) return {{".", "gone"}};
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    const fs::file_status st = fs::symlink_status(p);
    std::string what = fs::is_symlink(st) ? "link " + fs::read_symlink(p).string()
                       : fs::is_directory(st) ? "folder"
                                              : "file " + plainRead(p);
    seen[fs::relative(p, top).string()] = what;
  }
  return seen;
}

// The two roads of resolving below an open folder.
enum class Road { Kernel, Stepwise };
const char* roadName(Road road) { return road == Road::Kernel ? "openat2" : "a component at a time"; }

// Where a link stands on the way to the entries "a/b/c/file", "a/b/c/dir"
// and "a/b/c/new": none (real folders of the open folder's own), the first
// folder "a", the middle one "b", the last one "c", or the entry itself.
enum class Depth { None, First, Middle, LastFolder, Entry };
const char* depthName(Depth depth) {
  switch (depth) {
    case Depth::None: return "no link";
    case Depth::First: return "a link as the first folder";
    case Depth::Middle: return "a link as the middle folder";
    case Depth::LastFolder: return "a link as the last folder";
    case Depth::Entry: return "a link as the entry itself";
  }
  return "";
}

// A test's own folder: "open" (the folder held open) and, beside it,
// "outside": the private files that the links lead to (a/b/c/file,
// a/b/c/dir/secret-inner), and a file beside both.
struct Scene {
  velan::testing::TempFolder t;
  fs::path open = t.path() / "open", outside = t.path() / "outside";
  Folder held;

  explicit Scene(Depth depth) {
    const fs::path way = fs::path("a") / "b" / "c";
    put(outside / way / "file", "secret");
    put(outside / way / "dir" / "secret-inner", "secret");
    put(t.path() / "secret-beside", "secret");
    fs::create_directories(open);
    // The link at `at` (below "open") to the same place in "outside"; the
    // folders before it the open folder's own.
    auto link = [&](const fs::path& at) {
      fs::create_directories((open / at).parent_path());
      fs::create_symlink(outside / at, open / at);
    };
    switch (depth) {
      case Depth::None:
        put(open / way / "file", "own");
        put(open / way / "dir" / "own-inner", "own");
        break;
      case Depth::First: link("a"); break;
      case Depth::Middle: link("a/b"); break;
      case Depth::LastFolder: link(way); break;
      case Depth::Entry:
        link(way / "file");
        link(way / "dir");
        link(way / "new");  // leads nowhere yet
        break;
    }
    put(open / "own", "own");
    int error = 0;
    held = openFolderByPath(open, error);
  }
  // What stands outside the open folder.
  std::map<std::string, std::string> outsideNow() {
    std::map<std::string, std::string> seen = snapshot(outside);
    seen["../secret-beside"] = plainRead(t.path() / "secret-beside");
    seen["../open"] = fs::is_directory(fs::symlink_status(open)) ? "folder" : "gone";
    return seen;
  }
};

// The names a file call is given: of a file, of a folder, of an entry
// not there yet.
struct Names {
  fs::path file, dir, made;
};
const Names kBelow{"a/b/c/file", "a/b/c/dir", "a/b/c/new"};

// A file call below the open folder; what it gave back (the bytes read,
// the names listed, "made", "removed", ...), or "refused".
struct Call {
  const char* name;
  std::function<std::string(const Folder&, const Names&)> run;
  std::string plain;  // what it gives back below folders of the open folder's own
};

std::string joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : ",") + n;
  return all;
}

std::vector<Call> fileCalls() {
  return {
      {"openBelow (for reading)",
       [](const Folder& f, const Names& n) -> std::string {
         const Descriptor fd(openBelow(f, n.file, O_RDONLY | O_NONBLOCK));
         if (!fd.isOpen()) return "refused";
         char bytes[64];
         const ssize_t got = ::read(fd.fd(), bytes, sizeof bytes);
         return got < 0 ? "unread" : std::string(bytes, static_cast<std::size_t>(got));
       },
       "own"},
      {"readFile", [](const Folder& f, const Names& n) { return readFile(f / n.file, ReadRules{Links::Refuse}); },
       "own"},
      {"statusOf",
       [](const Folder& f, const Names& n) -> std::string {
         struct stat st {};
         if (!statusOf(f / n.file, st)) return "refused";
         return S_ISLNK(st.st_mode) ? "the link" : "size " + std::to_string(st.st_size);
       },
       "size 3"},
      {"openFolder and listFiles", [](const Folder& f, const Names& n) { return joined(listFiles(f / n.dir)); },
       "own-inner"},
      {"listAsTheyStand",
       [](const Folder& f, const Names& n) {
         std::vector<std::string> names;
         for (const FolderEntry& e : listAsTheyStand(f / n.dir)) names.push_back(e.name);
         return joined(names);
       },
       "own-inner"},
      {"findNoCase",
       [](const Folder& f, const Names& n) -> std::string {
         const auto found = findNoCase(f / n.dir, "SECRET-INNER");
         const auto own = findNoCase(f / n.dir, "OWN-INNER");
         return found ? "found secret-inner" : own ? "found" : "none";
       },
       "found"},
      {"writeFileAtomic",
       [](const Folder& f, const Names& n) {
         writeFileAtomic(f / n.file, "new");
         return std::string("written");
       },
       "written"},
      {"OwnFile (append)",
       [](const Folder& f, const Names& n) {
         OwnFile file(f / n.file, OwnFile::Mode::Append);
         file.write("new");
         file.close();
         return std::string("written");
       },
       "written"},
      {"copyBytes (a new file)",
       [](const Folder& f, const Names& n) {
         const Descriptor in(openBelow(f, "own", O_RDONLY));
         return copyBytes(in.fd(), f / n.made) == 0 ? std::string("made") : std::string("refused");
       },
       "made"},
      {"makeFolders",
       [](const Folder& f, const Names& n) {
         makeFolders(f / n.dir / "made");
         return std::string("made");
       },
       "made"},
      {"removeFile", [](const Folder& f, const Names& n) { return removeFile(f / n.file) ? "removed" : "refused"; },
       "removed"},
      {"removeOwnFile",
       [](const Folder& f, const Names& n) { return removeOwnFile(f / n.file) ? "refused" : "removed"; }, "removed"},
      {"removeOwnTree", [](const Folder& f, const Names& n) { return removeOwnTree(f / n.dir) ? "refused" : "removed"; },
       "removed"},
      {"removeOwnFiles",
       [](const Folder& f, const Names& n) {
         removeOwnFiles(f / n.dir, [](std::string_view, const struct stat&) { return true; });
         return std::string("done");
       },
       "done"},
      {"moveFile (renamed away)",
       [](const Folder& f, const Names& n) {
         moveFile(f / n.file, f / "taken");
         return readFile(f / "taken", ReadRules{Links::Refuse});
       },
       "own"},
      {"renameOver (renamed in)",
       [](const Folder& f, const Names& n) {
         writeFileAtomic(f / "mine", "mine");
         renameOver(f / "mine", f / n.file);
         return std::string("renamed");
       },
       "renamed"},
  };
}

// Runs `call`; a FileError is a refusal.
std::string outcome(const Call& call, const Folder& held, const Names& names) {
  try {
    return call.run(held, names);
  } catch (const FileError&) {
    return "refused";
  }
}

}  // namespace

// A link anywhere on the way to an entry below an open folder, or in the
// entry's own place, leads no file call of the program outside the folder:
// what the link leads to is neither read, listed, written, made nor
// removed (a link in the entry's own place is at most replaced, renamed or
// removed itself). Below folders of the open folder's own, every call does
// its work.
TEST(FolderBelow, NothingBelowAnOpenFolderIsReachedThroughALink) {
  for (const Road road : {Road::Kernel, Road::Stepwise}) {
    velan::testing::ScopedHook<bool> forced(forceStepwiseResolution, road == Road::Stepwise);
    for (const Depth depth : {Depth::None, Depth::First, Depth::Middle, Depth::LastFolder, Depth::Entry})
      for (const Call& call : fileCalls()) {
        SCOPED_TRACE(std::string(roadName(road)) + ", " + depthName(depth) + ": " + call.name);
        Scene scene(depth);
        ASSERT_TRUE(scene.held.isOpen());
        const auto before = scene.outsideNow();
        const std::string got = outcome(call, scene.held, kBelow);
        EXPECT_EQ(scene.outsideNow(), before);
        if (depth == Depth::None) EXPECT_EQ(got, call.plain);
        else EXPECT_EQ(got.find("secret"), std::string::npos) << got;
      }
  }
}

namespace {
// Every file call below an open folder, each in a child whose openat2 the
// system refuses with EPERM or ENOSYS: it does its work, and a link on the
// way leads nothing outside the folder.
void expectEveryCallDoesItsWorkWhereOpenat2IsRefused() {
  for (const int refusal : {EPERM, ENOSYS})
    for (const Depth depth : {Depth::None, Depth::Middle, Depth::Entry})
      for (const Call& call : fileCalls()) {
        SCOPED_TRACE(std::string(refusal == EPERM ? "EPERM" : "ENOSYS") + ", " + depthName(depth) + ": " + call.name);
        Scene scene(depth);
        ASSERT_TRUE(scene.held.isOpen());
        const auto before = scene.outsideNow();
        const std::string got =
            velan::testing::withOpenat2Refused(refusal, [&] { return outcome(call, scene.held, kBelow); });
        EXPECT_EQ(scene.outsideNow(), before);
        if (depth == Depth::None) EXPECT_EQ(got, call.plain);
        else EXPECT_EQ(got.find("secret"), std::string::npos) << got;
      }
}
}  // namespace

// Where a sandbox (a seccomp filter of a container) refuses openat2,
// whatever it names, with EPERM or ENOSYS, the refusal is no answer of a
// file's: every call below an open folder does its work a component at a
// time, and a link on the way still leads nothing outside the folder.
TEST(FolderBelow, WhereASandboxRefusesTheKernelsResolutionEveryCallDoesItsWork) {
  expectEveryCallDoesItsWorkWhereOpenat2IsRefused();
}

// The same refusal met only after the program learnt that the kernel
// resolves below a folder (a filter set once the program runs, or one that
// refuses openat2 for some names only): each call refused so is no answer
// of a file's and still does its work, a component at a time.
TEST(FolderBelow, ACallRefusedAfterTheKernelWasFoundToResolveStillDoesItsWork) {
  // Learnt here, before any filter (by a call that resolves below the
  // folder): the children know it as they start.
  {
    const velan::testing::ScopedHook<bool> kernel(forceStepwiseResolution, false);
    Scene scene(Depth::None);
    ASSERT_EQ(readFile(scene.held / "a" / "b" / "c" / "file", ReadRules{Links::Refuse}), "own");
  }
  expectEveryCallDoesItsWorkWhereOpenat2IsRefused();
}

// A name that leads above the open folder ("..", on its own or on the way)
// or a whole path is refused by every file call, on either road; nothing
// outside the folder is read, listed, written, made or removed.
TEST(FolderBelow, ANameLeadingAboveTheFolderOrAWholePathIsRefused) {
  for (const Road road : {Road::Kernel, Road::Stepwise}) {
    velan::testing::ScopedHook<bool> forced(forceStepwiseResolution, road == Road::Stepwise);
    for (const Call& call : fileCalls()) {
      // Each a file's, a folder's and a new entry's name.
      const std::function<Names(const Scene&)> cases[] = {
          [](const Scene&) {
            return Names{"../outside/a/b/c/file", "../outside/a/b/c/dir", "../outside/a/b/c/new"};
          },
          [](const Scene&) {
            return Names{"a/../../outside/a/b/c/file", "a/b/../../../outside/a/b/c/dir", "a/../../outside/new"};
          },
          [](const Scene&) { return Names{"..", "..", ".."}; },
          [](const Scene&) { return Names{"../secret-beside", "../outside", "../new"}; },
          [](const Scene& s) {
            const fs::path way = s.outside / "a/b/c";
            return Names{way / "file", way / "dir", way / "new"};
          },
      };
      for (const auto& names : cases) {
        Scene scene(Depth::None);
        const Names given = names(scene);
        SCOPED_TRACE(std::string(roadName(road)) + ", " + given.dir.string() + ": " + call.name);
        const auto before = scene.outsideNow();
        const auto inside = snapshot(scene.open);
        const std::string got = outcome(call, scene.held, given);
        EXPECT_EQ(scene.outsideNow(), before);
        EXPECT_EQ(got.find("secret"), std::string::npos) << got;
        // Nor is anything of the folder itself touched.
        EXPECT_EQ(snapshot(scene.open), inside);
      }
    }
  }
}
