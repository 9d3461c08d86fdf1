// Files read by a fixed name in folders that other users write: what
// another user planted there (a link to a private file, a named pipe, a link
// to a device that never ends) is refused without waiting and never read,
// and the program's work files are read back through the descriptor that
// wrote them, whatever is done to their names meanwhile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/reading.h"
#include "platform/work_files.h"
#include "support/temp_folder.h"

using namespace velan::platform;

namespace {

void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A test that would wait for ever on a named pipe ends the test program
// instead (SIGALRM), so a regression fails rather than hangs.
struct HangGuard {
  HangGuard() { ::alarm(60); }
  ~HangGuard() { ::alarm(0); }
};

// Another user's private file: what a planted link would expose.
fs::path secretFile(const fs::path& dir) {
  const fs::path secret = dir / "cizi.txt";
  put(secret, "tajny 1\r\ntajny 2\r\ntajny 3\r\ntajny 4\r\n");
  EXPECT_EQ(::chown(secret.c_str(), 65534, 65534), 0);
  EXPECT_EQ(::chmod(secret.c_str(), 0600), 0);
  return secret;
}

std::string message(const std::function<void()>& f) {
  try {
    f();
  } catch (const FileError& e) {
    return e.what();
  }
  return "(no refusal)";
}

}  // namespace

// Another user's private file in a folder of the test's own; each test ends
// within a minute.
struct ReadBack : ::testing::Test {
  HangGuard guard;
  velan::testing::TempFolder t;
  fs::path secret = secretFile(t.path());
};

TEST_F(ReadBack, AFileReadByItsNameIsNeverWaitedOnNorReadWithoutEnd) {
  const fs::path name = t.path() / "VerzeKU.txt";
  const std::string notRegular = "Soubor " + name.string() + " nelze přečíst: není to obyčejný soubor.";
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string followed, refused;  // the message under Links::Follow and Links::Refuse
  };
  const std::vector<Case> cases = {
      {"a link to another user's file", [&] { fs::create_symlink(secret, name); }, "tajny 1\r\ntajny 2\r\ntajny 3\r\ntajny 4\r\n",
       linkNotReadText(velan::platform::Location(name))},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); }, notRegular, notRegular},
      {"a link to a named pipe",
       [&] {
         ASSERT_EQ(::mkfifo((t.path() / "roura").c_str(), 0666), 0);
         fs::create_symlink(t.path() / "roura", name);
       },
       notRegular, linkNotReadText(velan::platform::Location(name))},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", name); }, notRegular, linkNotReadText(velan::platform::Location(name))},
      {"a folder", [&] { fs::create_directory(name); }, "Soubor " + name.string() + " nelze přečíst: je to adresář.",
       "Soubor " + name.string() + " nelze přečíst: je to adresář."},
  };
  for (const Case& c : cases) {
    fs::remove_all(name);
    fs::remove(t.path() / "roura");
    c.plant();
    std::string followed;
    const std::string followedMessage = message([&] { followed = readFile(velan::platform::Location(name), {Links::Follow}); });
    EXPECT_EQ(followed.empty() ? followedMessage : followed, c.followed) << c.what;
    EXPECT_EQ(message([&] { readFile(velan::platform::Location(name), {Links::Refuse}); }), c.refused) << c.what;
    EXPECT_EQ(message([&] { ::close(openForReading(velan::platform::Location(name), Links::Refuse)); }), c.refused) << c.what;
    // The plain read of a file the user names follows links, but never waits.
    EXPECT_EQ(followed.empty() ? message([&] { readFile(velan::platform::Location(name)); }) : readFile(velan::platform::Location(name)), c.followed) << c.what;
  }
  // A file longer than its kind holds is refused unread; one as long is read.
  fs::remove_all(name);
  put(name, std::string(100, 'x'));
  EXPECT_EQ(message([&] { readFile(velan::platform::Location(name), {Links::Refuse, 99}); }),
            "Soubor " + name.string() + " nelze přečíst: je příliš velký (100 bajtů, nejvýše 99).");
  EXPECT_EQ(readFile(velan::platform::Location(name), {Links::Refuse, 100}), std::string(100, 'x'));
}

// A work file is made without a name: whatever stands under the name it is
// given is neither written nor read nor removed, the folder gains no entry,
// and what is read back is what was written.
TEST_F(ReadBack, AWorkFileIsMadeWithoutANameAndReadBackThroughItsDescriptor) {
  const fs::path name = t.path() / "nahled1.txt";
  const std::vector<std::pair<const char*, std::function<void()>>> plants = {
      {"nothing", [] {}},
      {"a link to another user's file", [&] { fs::create_symlink(secret, name); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", name); }},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); }},
      {"a folder", [&] { fs::create_directory(name); }},
      {"another user's file that all may write",
       [&] {
         put(name, "cizi\r\n");
         ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chmod(name.c_str(), 0666), 0);
       }},
      {"a second name of the user's own file", [&] { fs::create_hard_link(t.path() / "vlastni", name); }},
  };
  put(t.path() / "vlastni", "vlastni");
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const auto& [what, plant] : plants) {
    fs::remove_all(name);
    plant();
    const auto planted = fs::symlink_status(name).type();
    const std::vector<std::string> before = entries();
    {
      WorkFile f(name);
      ASSERT_TRUE(f.isOpen()) << what;
      EXPECT_EQ(entries(), before) << what;
      f.write("prvni\r\n");
      f.write("druhy\r\n");
      f.rewind();
      std::vector<std::string> lines;
      std::string line;
      while (f.readLine(line, 7) == WorkFile::LineRead::Line) lines.push_back(line);
      EXPECT_EQ(lines, (std::vector<std::string>{"prvni\r", "druhy\r"})) << what;
      std::string bytes;
      EXPECT_TRUE(f.readAt(7, 5, bytes)) << what;
      EXPECT_EQ(bytes, "druhy") << what;
      EXPECT_FALSE(f.readAt(10, 5, bytes)) << what;
      EXPECT_EQ(f.contents(), "prvni\r\ndruhy\r\n") << what;
    }
    // Closed, the work file is gone; what was planted stays as it was.
    EXPECT_EQ(entries(), before) << what;
    EXPECT_EQ(fs::symlink_status(name).type(), planted) << what;
    EXPECT_EQ(readFile(velan::platform::Location(secret)), "tajny 1\r\ntajny 2\r\ntajny 3\r\ntajny 4\r\n") << what;
    EXPECT_EQ(readFile(velan::platform::Location(t.path() / "vlastni")), "vlastni") << what;
  }
  // A folder that takes no file is said.
  const fs::path inFile = t.path() / "vlastni" / "nahled1.txt";
  EXPECT_EQ(message([&] { WorkFile f(inFile); }),
            "Pracovní soubor nelze založit: adresář " + (t.path() / "vlastni").string() + " neexistuje.");
}

TEST_F(ReadBack, ALineLongerThanTheBoundIsNotRead) {
  WorkFile f(t.path() / "nahled1.txt");
  const std::string longLine(200000, 'x');
  f.write("kratky\r\n" + longLine + "\r\nza\r\nposledni");
  f.rewind();
  std::string line;
  EXPECT_EQ(f.readLine(line, 200001), WorkFile::LineRead::Line);
  EXPECT_EQ(line, "kratky\r");
  EXPECT_EQ(f.readLine(line, 1000), WorkFile::LineRead::TooLong);
  // Within the bound, a line longer than the read buffer is read whole, and
  // a last line without its end too.
  f.rewind();
  EXPECT_EQ(f.readLine(line, 200001), WorkFile::LineRead::Line);
  EXPECT_EQ(f.readLine(line, 200001), WorkFile::LineRead::Line);
  EXPECT_EQ(line, longLine + "\r");
  EXPECT_EQ(f.readLine(line, 200001), WorkFile::LineRead::Line);
  EXPECT_EQ(line, "za\r");
  EXPECT_EQ(f.readLine(line, 200001), WorkFile::LineRead::Line);
  EXPECT_EQ(line, "posledni");
  EXPECT_EQ(f.readLine(line, 200001), WorkFile::LineRead::End);
}
