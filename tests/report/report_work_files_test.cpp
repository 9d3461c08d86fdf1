// The report's work files lie in a data folder that every user writes. What
// another user plants under their names (a link to a private file, a named
// pipe, a link to a device that never ends, a file of their own) stops the
// report with the refusal and nothing else; what is swapped in after the
// files were made is never read: the lines and the pages come back through
// the descriptors that wrote them, no line longer than the writer made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "report_fixture.h"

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
           if (!fs::exists(fs::symlink_status(pipe))) ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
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

TEST_F(WorkFiles, AnEntryPlantedUnderTheLineFileStopsTheReportWithTheRefusal) {
  const std::string lead = "Soubor " + lineFile.string() + " nelze otevřít pro zápis: ";
  for (const Plant& p : plants()) {
    const std::string refusal = std::string(p.what).starts_with("a link") ? platform::linkNotWrittenText(lineFile)
                                : std::string(p.what).starts_with("a named") ? lead + "není to obyčejný soubor."
                                                                             : lead + "patří jinému uživateli.";
    for (const int kind : {1, 2}) {
      fs::remove(lineFile);
      p.plant(lineFile);
      const auto planted = fs::symlink_status(lineFile).type();
      writeReport(kind);
      w.EndReport();
      // The refusal is all the user sees: no preview, no printout.
      EXPECT_EQ(host.messages, std::vector<std::string>{refusal}) << p.what << " " << kind;
      EXPECT_EQ(host.previews, 0) << p.what << " " << kind;
      EXPECT_EQ(host.prints, 0) << p.what << " " << kind;
      EXPECT_EQ(w.pageCount(), 0) << p.what << " " << kind;
      EXPECT_FALSE(w.Paginate()) << p.what << " " << kind;
      EXPECT_EQ(host.messages.size(), 1u) << p.what << " " << kind;
      EXPECT_EQ(fs::symlink_status(lineFile).type(), planted) << p.what << " " << kind;
      EXPECT_EQ(platform::readFile(secret), kSecret) << p.what;
    }
  }
  // Once the name is free, the report prints again.
  fs::remove(lineFile);
  writeReport(2);
  w.EndReport();
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.prints, 1);
  EXPECT_NE(printedText().find("Radek sestavy"), std::string::npos);
}

TEST_F(WorkFiles, WhatIsSwappedInAfterTheFilesWereMadeIsNeverRead) {
  for (const Plant& p : plants()) {
    // The line file, swapped before the pagination reads it.
    fs::remove(lineFile);
    writeReport(2);
    w.CloseLineFile();
    fs::rename(lineFile, dir / "odsunuty1");
    p.plant(lineFile);
    w.EndReport();
    EXPECT_TRUE(host.messages.empty()) << p.what;
    EXPECT_EQ(host.prints, 1) << p.what;
    const std::string printed = printedText();
    EXPECT_NE(printed.find("Radek sestavy"), std::string::npos) << p.what << ": " << printed;
    EXPECT_EQ(printed.find("tajny"), std::string::npos) << p.what;
    EXPECT_EQ(printed.find("cizi"), std::string::npos) << p.what;
    // The planted entry is not the program's: it stays.
    EXPECT_TRUE(fs::exists(fs::symlink_status(lineFile))) << p.what;
    fs::remove(lineFile);

    // The page file, swapped while the preview reads its pages.
    fs::remove(pageFile);
    writeReport(1);
    w.EndReport();
    ASSERT_EQ(host.previews, 1) << p.what;
    fs::rename(pageFile, dir / "odsunuty2");
    p.plant(pageFile);
    ASSERT_TRUE(w.ReadPage(1)) << p.what;
    EXPECT_NE(w.pageText().find("Radek sestavy"), std::string::npos) << p.what;
    EXPECT_FALSE(w.ReadPage(2)) << p.what;
    w.ClosePageFile(true);
    EXPECT_TRUE(fs::exists(fs::symlink_status(pageFile))) << p.what;
    EXPECT_TRUE(fs::exists(dir / "odsunuty2")) << p.what;
    fs::remove(pageFile);
  }
  EXPECT_EQ(platform::readFile(secret), kSecret);
}

TEST_F(WorkFiles, ALineLongerThanAnyTheWriterMadeIsDamage) {
  writeReport(2);
  w.CloseLineFile();
  // Bytes added to the line file from outside: a line of a megabyte.
  {
    std::ofstream out(lineFile, std::ios::binary | std::ios::app);
    out << std::string(1 << 20, 'x') << "\r\n";
  }
  w.EndReport();
  EXPECT_EQ(host.messages, std::vector<std::string>{"Pomocný soubor sestavy " + lineFile.string() +
                                                    " je poškozen: má řádek delší, než jaký sestava zapsala, "
                                                    "nebo jej nelze přečíst."});
  EXPECT_EQ(host.prints, 0);
  EXPECT_FALSE(fs::exists(lineFile));
  EXPECT_FALSE(fs::exists(pageFile));
}

}  // namespace
}  // namespace velan::report::testing
