// The report's work files lie in a data folder that every user writes. They
// are made there without a name: whatever another user plants under the
// names "nahled1.txt" and "nahled2.txt" (a link to a private file, a named
// pipe, a link to a device that never ends, a file of their own) is never
// written, read, waited on nor removed, and two reports at once never share
// a file. The lines and pages come back through the descriptors that wrote
// them, no line longer than the writer made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/reading.h"
#include "report_fixture.h"
#include "support/write_faults.h"

namespace velan::report::testing {
namespace {

namespace fs = std::filesystem;

// A test that would wait for ever on a named pipe ends the test program
// instead (SIGALRM), so a regression fails rather than hangs.
struct HangGuard {
  HangGuard() { ::alarm(60); }
  ~HangGuard() { ::alarm(0); }
};

const std::string kSecret = "tajny 1\r\ntajny 2\r\ntajny 3\r\ntajny 4\r\n";

struct WorkFiles : WriterTest {
  HangGuard guard;
  fs::path lineFile = dir / "nahled1.txt";
  fs::path pageFile = dir / "nahled2.txt";
  // Another user's private file.
  fs::path secret = [this] {
    const fs::path p = dir / "cizi.txt";
    std::ofstream(p, std::ios::binary) << kSecret;
    EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    EXPECT_EQ(::chmod(p.c_str(), 0600), 0);
    return p;
  }();

  // What another user may put under a work file's name.
  struct Plant {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  std::vector<Plant> plants() const {
    const fs::path s = secret, pipe = dir / "roura";
    return {
        {"a link to another user's file", [s](const fs::path& at) { fs::create_symlink(s, at); }},
        {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
        {"a link to a named pipe",
         [pipe](const fs::path& at) {
           if (!fs::exists(fs::symlink_status(pipe))) { ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0); }
           fs::create_symlink(pipe, at);
         }},
        {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
        {"another user's file that all may write",
         [](const fs::path& at) {
           std::ofstream(at, std::ios::binary) << "\\pard cizi radek\\par\r\n";
           ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
           ASSERT_EQ(::chmod(at.c_str(), 0666), 0);
         }},
    };
  }

  void writeReport(int kind) {
    host.messages.clear();
    host.previews = host.prints = 0;
    host.lastPrinter.reset();
    w.InitReport(kind);
    w.BeginPageHeader();
    w.AddTitle("Statistika parcel");
    w.EndPageHeader();
    w.AddParagraph("Radek sestavy");
  }

  // The /proc entry of the work file this process holds open in `dir`.
  fs::path openWorkFile() const {
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const std::string target = fs::read_symlink(e.path(), ec).string();
      if (!ec && target.rfind(dir.string() + "/", 0) == 0 && target.ends_with(" (deleted)")) return e.path();
    }
    return {};
  }

  // Every text drawn on the printed pages, one after another.
  std::string printedText() const {
    std::string all;
    if (!host.lastPrinter) return all;
    for (const platform::RecordedPage& page : host.lastPrinter->pages())
      for (const auto& op : page.ops)
        if (const auto* t = std::get_if<platform::TextOp>(&op)) all += t->text + "\n";
    return all;
  }
};

TEST_F(WorkFiles, WhatIsPlantedUnderTheWorkFilesNamesIsNeverTouched) {
  for (const Plant& p : plants()) {
    for (const int kind : {1, 2}) {
      fs::remove(lineFile);
      fs::remove(pageFile);
      p.plant(lineFile);
      p.plant(pageFile);
      const auto planted = fs::symlink_status(lineFile).type();
      writeReport(kind);
      w.EndReport();
      EXPECT_TRUE(host.messages.empty()) << p.what << " " << kind;
      EXPECT_EQ(kind == 1 ? host.previews : host.prints, 1) << p.what << " " << kind;
      if (kind == 1) {
        ASSERT_TRUE(w.ReadPage(1)) << p.what;
        EXPECT_NE(w.pageText().find("Radek sestavy"), std::string::npos) << p.what;
        EXPECT_EQ(w.pageText().find("cizi"), std::string::npos) << p.what;
        w.ClosePageFile(true);
      } else {
        const std::string printed = printedText();
        EXPECT_NE(printed.find("Radek sestavy"), std::string::npos) << p.what << ": " << printed;
        EXPECT_EQ(printed.find("tajny"), std::string::npos) << p.what;
        EXPECT_EQ(printed.find("cizi"), std::string::npos) << p.what;
      }
      // Not the program's: both stay as they were.
      EXPECT_EQ(fs::symlink_status(lineFile).type(), planted) << p.what << " " << kind;
      EXPECT_EQ(fs::symlink_status(pageFile).type(), planted) << p.what << " " << kind;
      EXPECT_EQ(platform::readFile(velan::platform::Location(secret)), kSecret) << p.what;
    }
  }
  // The program leaves nothing of its own in the folder.
  fs::remove(lineFile);
  fs::remove(pageFile);
  writeReport(2);
  w.EndReport();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"cizi.txt", "roura"}));
}

// Two reports written at once into one folder (two users, or two runs of
// one user) each print their own lines, however their writes interleave.
TEST_F(WorkFiles, TwoReportsAtOnceEachPrintTheirOwnLines) {
  FakeReportHost otherHost;
  ReportWriter other(otherHost, dir);
  w.InitReport(2);
  other.InitReport(2);
  for (ReportWriter* r : {&w, &other}) {
    r->BeginPageHeader();
    r->AddTitle(r == &w ? "Prvni sestava" : "Druha sestava");
    r->EndPageHeader();
  }
  for (int i = 0; i < 200; ++i) {
    w.AddParagraph("prvni radek " + std::to_string(i));
    other.AddParagraph("druhy radek " + std::to_string(i));
  }
  w.CloseLineFile();
  other.CloseLineFile();
  w.EndReport();
  other.EndReport();
  ASSERT_EQ(host.prints, 1);
  ASSERT_EQ(otherHost.prints, 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(otherHost.messages.empty());
  auto text = [](const FakeReportHost& h) {
    std::string all;
    for (const platform::RecordedPage& page : h.lastPrinter->pages())
      for (const auto& op : page.ops)
        if (const auto* t = std::get_if<platform::TextOp>(&op)) all += t->text + "\n";
    return all;
  };
  const std::string first = text(host), second = text(otherHost);
  EXPECT_NE(first.find("prvni radek 199"), std::string::npos);
  EXPECT_EQ(first.find("druh"), std::string::npos);
  EXPECT_NE(second.find("druhy radek 199"), std::string::npos);
  EXPECT_EQ(second.find("prvni"), std::string::npos);
}

// A folder that takes no new file stops the report with the message that
// says so, and nothing else follows.
TEST_F(WorkFiles, AFolderThatTakesNoFileStopsTheReportWithTheMessage) {
  const fs::path notAFolder = dir / "soubor";
  std::ofstream(notAFolder) << "x";
  FakeReportHost otherHost;
  ReportWriter other(otherHost, notAFolder / "data");
  for (const int kind : {1, 2}) {
    otherHost.messages.clear();
    other.InitReport(kind);
    other.BeginPageHeader();
    other.AddTitle("Statistika parcel");
    other.EndPageHeader();
    other.AddParagraph("Radek sestavy");
    other.EndReport();
    ASSERT_EQ(otherHost.messages.size(), 1u) << kind;
    EXPECT_EQ(otherHost.messages[0],
              "Pracovní soubor nelze založit: adresář " + (notAFolder / "data").string() + " neexistuje.");
    EXPECT_EQ(otherHost.previews + otherHost.prints, 0) << kind;
  }
}

TEST_F(WorkFiles, ALineLongerThanAnyTheWriterMadeIsDamage) {
  writeReport(2);
  w.CloseLineFile();
  // Bytes added to the line file from outside (through the process's own
  // entry of its descriptor, the only way to reach a file without a name):
  // a line of a megabyte.
  {
    std::ofstream out(openWorkFile(), std::ios::binary | std::ios::app);
    ASSERT_TRUE(out.good());
    out << std::string(1 << 20, 'x') << "\r\n";
  }
  w.EndReport();
  EXPECT_EQ(host.messages, std::vector<std::string>{"Pomocný soubor sestavy " + lineFile.string() +
                                                    " je poškozen: má řádek delší, než jaký sestava zapsala, "
                                                    "nebo jej nelze přečíst."});
  EXPECT_EQ(host.prints, 0);
  EXPECT_FALSE(w.lineFileOpen());
  EXPECT_FALSE(w.pageFileOpen());
}

// A full disk is said of the folder whose disk is full: the work files
// have no name, and none is named in the message ("nahled1.txt" is never
// made).
TEST_F(WorkFiles, AFullDiskNamesTheFolderNotAWorkFile) {
  const std::string said = "Sestavu nelze dokončit: na disku s adresářem " + dir.string() +
                           ", do kterého se zapisují pracovní soubory sestavy, není dost místa.";
  // The first write into the folder is the line file's, the second the
  // page file's.
  for (const int first : {1, 2}) {
    for (const int kind : {1, 2}) {
      velanFailWrites(dir.c_str(), first);
      writeReport(kind);
      w.EndReport();
      velanFailWrites("", 0);
      EXPECT_EQ(host.messages, std::vector<std::string>{said}) << first << " " << kind;
      EXPECT_EQ(host.prints, 0) << first << " " << kind;
    }
  }
}

}  // namespace
}  // namespace velan::report::testing
