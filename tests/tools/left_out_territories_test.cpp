// A store of three territories in which one cannot be read, in each of the
// ways a shared store can hold it: another user's link in place of its
// folder, a folder of another user's that the user may list but not enter
// (rwxr-----, the user in its group), another user's link in place of
// one of its version files, a folder or a named pipe in place of a version
// file, and a file or a named pipe in place of its folder. Every command that goes over the store's
// territories, run as a script runs it (build-store, window-dump, as the
// user of the store), names that territory and why, and its exit code
// says that something was left out; an addition is refused, saying why.
// (A version not whole, such as a section index whose query file is gone,
// leaves only that version out: damaged_versions_test.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/file_messages.h"
#include "platform/listing.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "support/other_user.h"
#include "support/program_store_testing.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::kGroupOfTwo;

// The user of the store, a member of the group of another user's folder.
const velan::testing::TestUser kUser = velan::testing::groupMember(4242, 022);

// Everything below `p` (links themselves too) the user's.
void giveToUser(const fs::path& p) {
  (void)::lchown(p.c_str(), kUser.uid, kUser.gid);
  for (const auto& e : fs::recursive_directory_iterator(p)) (void)::lchown(e.path().c_str(), kUser.uid, kUser.gid);
}

// The generator's two versions of three territories, built once; the
// last territory has a third, older version (1 January 2001) that no other
// holds.
struct Built {
  fs::path dir = velan::testing::programFolder("velan-left-out-base-");
  std::vector<std::string> codes;
  bool ok = false;
  Built() {
    const fs::path data = dir / "root" / "data";
    if (!velan::testing::buildGeneratedVersions(dir, "--territories 3 --parcels 30 --seed 5", 2)) return;
    for (const std::string& name : velan::platform::listFolders(velan::platform::Location(data)))
      if (name.size() == 6) codes.push_back(name);
    if (codes.size() != 3) return;
    const std::string& last = codes[2];
    const std::string first = velan::testing::shownVersionDates(dir, last)[0];
    const std::string id = first.substr(6, 2) + first.substr(3, 2) + first.substr(0, 2);
    for (const char* kind : {"t", "s"}) {
      const std::string end = std::string(kind) == "t" ? ".out" : ".sek";
      fs::copy_file(data / last / (kind + id + last + end), data / last / (kind + std::string("010101") + last + end));
    }
    ok = true;
  }
  ~Built() { fs::remove_all(dir); }
};

const Built& built() {
  static const Built b;
  return b;
}

// How an addition to the store meets the territory.
enum class Addition {
  Refused,      // refused before anything changed, said as why it is left out
  RefusedHere,  // refused so, the refusal (Case::refusal) naming the territory's folder
  RefusedFile,  // the same naming its version file "t010101..."
};

struct Case {
  const char* name;
  // Makes the territory `code` of the data folder unreadable (`aside`: a
  // folder outside the store for what a link leads to) and returns why it
  // is left out, as the program says it.
  std::function<std::string(const fs::path& data, const std::string& code, const fs::path& aside)> damage;
  Addition addition;
  // What refuses an addition to the store, before anything of it changed,
  // before the entry it names.
  std::string refusal;
};

const std::string kRule =
    "\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen obyčejné soubory a adresáře.";
const std::string kLinkRefusal = "V databázi je místo souboru nebo adresáře symbolický odkaz ";
const std::string kPipeRefusal = "V databázi je místo souboru ";

// The territory's version file of 1 January 2001 (its query file) moved
// out of the way.
fs::path oldestQueryFile(const fs::path& data, const std::string& code, const fs::path& aside) {
  const fs::path file = data / code / ("t010101" + code + ".out");
  fs::rename(file, aside / file.filename());
  return file;
}

// The territory's folder moved out of the way, its place free.
fs::path folderAside(const fs::path& data, const std::string& code, const fs::path& aside) {
  fs::rename(data / code, aside / code);
  return data / code;
}

// What stands under the territory's name: the names of its folder (through
// a link too), else what kind of entry it is.
std::vector<std::string> standing(const fs::path& at) {
  struct stat st {};
  if (::stat(at.c_str(), &st) != 0) return {"nic"};
  if (!S_ISDIR(st.st_mode)) return {velan::platform::kindText(st.st_mode)};
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(at)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const Case kCases[] = {
    {"another user's link in place of the territory folder",
     [](const fs::path& data, const std::string& code, const fs::path& aside) {
       fs::rename(data / code, aside / code);
       velan::testing::putOtherUsersLink(aside / code, data / code);
       return "Adresář " + (data / code).string() + " je symbolický odkaz uživatele nobody." + kRule;
     },
     Addition::RefusedHere, kLinkRefusal},
    {"a folder the user may list but not enter",
     [](const fs::path& data, const std::string& code, const fs::path&) {
       const fs::path folder = data / code;
       velan::testing::giveToOtherUser(folder);
       (void)::chown(folder.c_str(), velan::testing::kOtherUser, kGroupOfTwo);
       (void)::chmod(folder.c_str(), 0740);
       struct stat status {};
       (void)::stat(folder.c_str(), &status);
       return "Adresář " + folder.string() + " nelze přečíst: chybí právo vstupu do adresáře " + folder.string() + " " +
              velan::platform::ownerText(status) + ".";
     },
     Addition::Refused, ""},
    {"another user's link in place of a version file",
     [](const fs::path& data, const std::string& code, const fs::path& aside) {
       const fs::path file = data / code / ("t010101" + code + ".out");
       fs::rename(file, aside / file.filename());
       fs::create_symlink(aside / file.filename(), file);
       velan::testing::giveToOtherUser(file);
       return "Soubor " + file.string() + " je symbolický odkaz uživatele nobody." + kRule;
     },
     Addition::RefusedHere, kLinkRefusal},
    {"a named pipe in place of a version file",
     [](const fs::path& data, const std::string& code, const fs::path& aside) {
       const fs::path file = oldestQueryFile(data, code, aside);
       (void)::mkfifo(file.c_str(), 0644);
       return "Místo souboru " + file.string() + " je pojmenovaná roura; není to obyčejný soubor.";
     },
     Addition::RefusedFile, kPipeRefusal},
    {"a folder in place of a version file",
     [](const fs::path& data, const std::string& code, const fs::path& aside) {
       const fs::path file = oldestQueryFile(data, code, aside);
       fs::create_directory(file);
       return "Místo souboru " + file.string() + " je adresář; není to obyčejný soubor.";
     },
     Addition::Refused, ""},
    {"a file in place of the territory folder",
     [](const fs::path& data, const std::string& code, const fs::path& aside) {
       const fs::path folder = folderAside(data, code, aside);
       std::ofstream(folder, std::ios::binary) << "moje poznámky\n";
       return "Místo adresáře " + folder.string() + " je soubor; není to adresář.";
     },
     Addition::Refused, ""},
    {"a named pipe in place of the territory folder",
     [](const fs::path& data, const std::string& code, const fs::path& aside) {
       const fs::path folder = folderAside(data, code, aside);
       (void)::mkfifo(folder.c_str(), 0644);
       return "Místo adresáře " + folder.string() + " je pojmenovaná roura; není to adresář.";
     },
     Addition::RefusedHere, kPipeRefusal},
};

// What a command printed (standard output and errors) after its exit
// status, run as the user of the store.
std::string runAsUser(const std::string& command) {
  return velan::testing::asUser(kUser, [&] {
    const velan::testing::ToolRun r = velan::testing::runTool(command + " 2>&1");
    std::string out = "exit " + std::to_string(r.status);
    for (const std::string& line : r.lines) out += "\n" + line;
    return out;
  });
}

TEST(LeftOutTerritories, EveryCommandOverTheStoreNamesTheTerritoryItLeftOutAndWhy) {
  ASSERT_TRUE(built().ok);
  const std::vector<std::string>& codes = built().codes;
  const std::string& left = codes[2];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A store of the user's own, the program folder the user's alone.
    const fs::path dir = velan::testing::newTempFolder("velan-left-out-");
    const fs::path data = dir / "root" / "data", aside = dir / "aside", bin = dir / "bin";
    fs::copy(built().dir / "root", dir / "root", fs::copy_options::recursive);
    fs::create_directories(dir / "prog");
    std::ofstream(dir / "prog" / "cesty.dat", std::ios::binary) << (dir / "root").string() << "\r\n";
    ASSERT_TRUE(velan::testing::copyPrograms(bin, {"build-store", "window-dump"}));
    fs::create_directories(aside);
    fs::copy_file(built().dir / "v2.vfk", dir / "v2.vfk");
    giveToUser(dir);
    ASSERT_EQ(standing(data / left).size(), 6u);  // three versions
    const std::string why = c.damage(data, left, aside);
    const std::vector<std::string> damaged = standing(data / left);
    const std::string named = "Nepřečteno: " + left + ": " + why;
    const std::string store = (bin / "build-store").string() + " --program-dir " + (dir / "prog").string();

    // The list of versions lacks the territory: it says which, and why.
    std::string out = runAsUser(store + " --list-versions");
    EXPECT_EQ(out.rfind("exit 1\n", 0), 0u) << out;
    EXPECT_NE(out.find("SeznamKU.txt vytvořen."), std::string::npos) << out;
    EXPECT_NE(out.find("\n" + named), std::string::npos) << out;
    const std::string list = velan::platform::readFile(velan::platform::Location(data / "SeznamKU.txt"));
    EXPECT_NE(list.find(codes[0] + " "), std::string::npos);
    EXPECT_EQ(list.find(left + " "), std::string::npos) << list;

    // The dates to delete are offered without it: a date that only it
    // holds is not there, and the command says why.
    out = runAsUser(store + " --delete-dates 01.01.01");
    EXPECT_EQ(out.rfind("exit 1\n", 0), 0u) << out;
    EXPECT_NE(out.find("[Rušení verzí] Seznam verzí není úplný: verze těchto katastrálních území v něm nejsou.\n" +
                       named),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Verze 01.01.01 v databázi není."), std::string::npos) << out;

    // Keeping two versions would delete its third: the territory is
    // refused as a whole, since which of its versions is the newest cannot
    // be told.
    out = runAsUser(store + " --keep 2");
    EXPECT_EQ(out.rfind("exit 1\n", 0), 0u) << out;
    EXPECT_NE(out.find("[Rušení starých verzí] Staré verze nelze zrušit.\nKatastrální území " + left + ": " +
                       velan::platform::toLower(why.substr(0, 1)) + why.substr(1)),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Nebylo co rušit."), std::string::npos) << out;
    EXPECT_EQ(standing(data / left), damaged);

    // The statistics of the whole store: a workbook of two territories,
    // said as a message, not as success.
    const fs::path workbook = dir / "StatistikaParcel.xlsx";
    out = runAsUser("QT_QPA_PLATFORM=offscreen " + (bin / "window-dump").string() + " --program-dir " +
                    (dir / "prog").string() + " StatistikaParcel out=" + workbook.string());
    EXPECT_EQ(out.rfind("exit 2\n", 0), 0u) << out;
    std::string shown = named;
    for (std::size_t at = 0; (at = shown.find('\n', at)) != std::string::npos; at += 2) shown.replace(at, 1, "\\n");
    EXPECT_NE(out.find("\nM\t" + std::string(velan::platform::kProgramTitle) + "\tStatistika parcel 2 katastrálních území je uložena v souboru " + workbook.string() +
                       ".\\n" + shown),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("B\tZprava"), std::string::npos) << out;

    // An addition is refused before anything changed: its list of the
    // newest versions would lose the territory, and its tables of all
    // territories could not be told whole. The refusal names it (or what
    // stands in it), with why.
    const std::string listBefore = velan::platform::readFile(velan::platform::Location(data / "VerzeKU.txt"));
    ASSERT_NE(listBefore.find(left + " "), std::string::npos) << listBefore;
    out = runAsUser(store + " --add " + (dir / "v2.vfk").string());
    const std::string refusal = c.addition == Addition::Refused       ? why
                                : c.addition == Addition::RefusedHere ? c.refusal + (data / left).string()
                                    : c.refusal + (data / left / ("t010101" + left + ".out")).string();
    EXPECT_EQ(out.rfind("exit 1\n[Chyba importu] " + refusal, 0), 0u) << out;
    EXPECT_NE(out.find("\nDatabáze zůstala beze změny.\n"), std::string::npos) << out;
    const std::string listAfter = velan::platform::readFile(velan::platform::Location(data / "VerzeKU.txt"));
    EXPECT_EQ(listAfter.substr(listAfter.find(left + " "), 14), listBefore.substr(listBefore.find(left + " "), 14));
    EXPECT_EQ(listAfter, listBefore);
    EXPECT_EQ(standing(data / left), damaged);

    (void)::chmod((data / left).c_str(), 0755);
    fs::remove_all(dir);
  }
}

}  // namespace
