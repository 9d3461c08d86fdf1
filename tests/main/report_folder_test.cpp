// The report's work files lie in the user's own temporary folder: a user
// who may not write into the store's folders (another user's data folder,
// after that user's import, or a folder of mode 0555) still previews and
// prints, in the single layout (the data root is the program folder) and in
// the server layout alike.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/navigator.h"
#include "platform/lines.h"
#include "report/report_fixture.h"
#include "session/session.h"
#include "support/other_user.h"
#include "support/program_fixture.h"

namespace velan::testing {
namespace {

namespace fs = std::filesystem;

// Previews and prints a one-line report with the session's work folder;
// what it said (messages), and the text printed.
std::string printWith(const ui::Session& s) {
  report::testing::FakeReportHost host;
  ui::SessionData data(s);
  report::ReportWriter w(host, data.reportFolder());
  std::string said;
  for (const int kind : {1, 2}) {
    w.InitReport(kind);
    w.BeginPageHeader();
    w.AddTitle("Statistika parcel");
    w.EndPageHeader();
    w.AddParagraph("Radek sestavy");
    w.EndReport();
    if (kind == 1) {
      said += w.ReadPage(1) && w.pageText().find("Radek sestavy") != std::string::npos ? "náhled\n" : "bez náhledu\n";
      w.ClosePageFile(true);
    }
  }
  for (const std::string& m : host.messages) said += m + "\n";
  if (host.lastPrinter && host.lastPrinter->pages().size() == 1 && host.lastPrinter->pages()[0].findText("Radek sestavy"))
    said += "vytištěno\n";
  return said;
}

TEST(ReportFolder, AUserWhoMayNotWriteTheStoreStillPrints) {
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single ? "single layout" : "server layout");
    StoreFixture f;
    ui::Session s;
    s.vCestaProgramu = f.program;
    s.strCestaKoren = (single ? f.program : f.root).string();
    fs::create_directories(f.program / "data");
    // The store's folders: root's, and no one else may write them.
    for (const fs::path& folder : {f.program, f.program / "data", f.root, f.data})
      fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // The other user's own temporary folder, and the system's.
    const fs::path own = f.base / "tmp-nobody";
    fs::create_directories(own);
    giveToOtherUser(own);
    fs::permissions(f.base, fs::perms::others_exec, fs::perm_options::add);
    const auto before = f.snapshot();
    for (const char* tmpdir : {own.c_str(), static_cast<const char*>(nullptr)}) {
      const char* was = std::getenv("TMPDIR");
      const std::string kept = was ? was : "";
      if (tmpdir) ::setenv("TMPDIR", tmpdir, 1);
      else ::unsetenv("TMPDIR");
      const std::string said = asOtherUser([&] { return printWith(s); });
      if (was) ::setenv("TMPDIR", kept.c_str(), 1);
      else ::unsetenv("TMPDIR");
      EXPECT_EQ(said, "náhled\nvytištěno\n") << (tmpdir ? tmpdir : "the system's");
    }
    EXPECT_EQ(f.snapshot(), before);
  }
}

}  // namespace
}  // namespace velan::testing
