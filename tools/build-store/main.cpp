// build-store: the commands of the menu "Databáze KN" without windows.
//
//   build-store --program-dir DIR --new FILE.vfk [--answer ano|ne]
//   build-store --program-dir DIR --add FILE.vfk [--answer ano|ne] [--verbose]
//   build-store --program-dir DIR --list-versions [1|2]
//   build-store --program-dir DIR --delete-marked [--answer ano|ne]
//   build-store --program-dir DIR --keep N [--answer ano|ne]
//   build-store --program-dir DIR --delete-dates DD.MM.YY[;DD.MM.YY...] [--answer ano|ne]
//
// DIR is a program folder: its "cesty.dat" names the data root, and the
// start-up checks run over it as the program runs them. --new builds a new
// database from the file ("Založení nové databáze KN"; where a database
// stands in the data folder, read by the start-up or not, it asks first),
// --add adds its territories ("Přidání (oprava) katastrálních území"). The
// version maintenance: --list-versions writes the list of all versions ("Vytvoření
// seznamu verzí", 1 by territory code, the default, 2 by name),
// --delete-marked deletes the versions marked in it ("Rušení starých verzí
// podle seznamu"), --keep keeps the N newest versions of every territory
// ("Rušení starých verzí (ponechání zvoleného počtu nejnovějších verzí)",
// N the answer of its input box) and --delete-dates deletes the versions of
// the dates given, as chosen in the dialog "Rušení verzí podle data". Every
// question is answered as --answer says (default "ano": OK, Yes, "Ano").
// The messages (and the time of each phase of an import) are printed; the
// exit code is 0 when the command completed or had nothing to do, 1 when it
// was refused or failed (its message printed), 2 for wrong arguments. The
// version maintenance needs the database, as the program's menu does: where
// the start-up runs without it, nothing is done (exit 1).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "import/deletion_commands.h"
#include "import/import_commands.h"
#include "import/progress.h"
#include "import/vfk_reader.h"
#include "platform/dialogs.h"
#include "platform/file_messages.h"
#include "platform/text.h"
#include "session/session.h"
#include "session/startup.h"

namespace {

namespace fs = std::filesystem;
using velan::platform::MessageAnswer;
using velan::platform::MessageButtons;

std::string oneLine(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Prints every dialog and answers it as told.
class AnsweringDialogs : public velan::platform::Dialogs {
 public:
  // `typed`: what every input box is answered (nothing: cancelled).
  explicit AnsweringDialogs(bool yes, std::string typed = {}) : yes_(yes), typed_(std::move(typed)) {}
  MessageAnswer message(std::string_view text, std::string_view title, MessageButtons buttons) override {
    std::cout << "[" << (title.empty() ? velan::platform::kProgramTitle : title) << "] " << oneLine(text) << "\n";
    switch (buttons) {
      case MessageButtons::Ok: return MessageAnswer::Ok;
      case MessageButtons::OkCancel: return answer(yes_ ? MessageAnswer::Ok : MessageAnswer::Cancel);
      case MessageButtons::YesNo: return answer(yes_ ? MessageAnswer::Yes : MessageAnswer::No);
    }
    return MessageAnswer::Ok;
  }
  std::string input(std::string_view prompt, std::string_view title, std::string_view) override {
    std::cout << "[" << title << "] " << oneLine(prompt) << " -> " << (typed_.empty() ? "(nic)" : typed_) << "\n";
    return typed_;
  }
  int question(std::string_view caption, std::string_view text) override {
    std::cout << "[" << caption << "] " << oneLine(text) << " -> " << (yes_ ? "Ano" : "Ne") << "\n";
    return yes_ ? velan::platform::kAnswerYes : velan::platform::kAnswerNo;
  }
  std::optional<std::string> openFile(velan::platform::FileKind, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> saveFile(velan::platform::FileKind, std::string_view, std::string_view,
                                      std::string_view) override {
    return std::nullopt;
  }
  bool printerSetup() override { return false; }

 private:
  MessageAnswer answer(MessageAnswer a) {
    std::cout << "  -> " << (a == MessageAnswer::Ok ? "OK" : a == MessageAnswer::Cancel ? "Storno"
                                                        : a == MessageAnswer::Yes ? "Ano" : "Ne")
              << "\n";
    return a;
  }
  bool yes_;
  std::string typed_;
};

// What a version maintenance command says where the program runs without
// its database.
constexpr const char* kNotWithoutDatabase =
    "Příkaz nebyl proveden: program běží bez databáze, databáze zůstala beze změny.";

int usage() {
  std::cerr << "build-store --program-dir DIR (--new|--add) FILE.vfk [--answer ano|ne] [--verbose]\n"
               "build-store --program-dir DIR (--list-versions [1|2] | --delete-marked | --keep N |\n"
               "            --delete-dates DD.MM.YY[;DD.MM.YY...]) [--answer ano|ne]\n";
  return 2;
}

// The version maintenance commands: 0 done or nothing to do, 1 refused.
int maintain(const velan::import::MaintenanceEnvironment& env, const std::string& command, const std::string& value) {
  using velan::import::MaintenanceOutcome;
  MaintenanceOutcome outcome = MaintenanceOutcome::Done;
  if (command == "--list-versions") {
    outcome = velan::import::vytvorSeznamVerzi(env, value == "2" ? 2 : 1);
  } else if (command == "--delete-marked") {
    outcome = velan::import::rusPodleSeznamu(env);
  } else if (command == "--keep") {
    outcome = velan::import::rusAzNaPocet(env);
  } else {
    // The dates chosen in the dialog's list of all versions, as Enter on
    // each row chooses it (the store's newest is refused there).
    velan::import::VersionDeletionChoice choice;
    if (!choice.load(env)) return 1;
    for (const std::string& date : velan::platform::splitCopies(value, ';')) {
      if (date.empty()) continue;
      const auto& rows = choice.versions();
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.date == date; });
      if (row == rows.end()) {
        std::cerr << "Verze " << date << " v databázi není.\n";
        return 1;
      }
      choice.choose(static_cast<std::size_t>(row - rows.begin()));
    }
    outcome = choice.confirm(env);
  }
  return outcome == MaintenanceOutcome::Refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path programDir, file;
  std::string command, answer = "ano", value;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!command.empty() && a.rfind("--", 0) != 0) return usage();
    if (a == "--program-dir" && i + 1 < argc) programDir = argv[++i];
    else if ((a == "--new" || a == "--add") && i + 1 < argc) {
      command = a;
      file = argv[++i];
    } else if ((a == "--keep" || a == "--delete-dates") && i + 1 < argc) {
      command = a;
      value = argv[++i];
    } else if (a == "--list-versions") {
      command = a;
      if (i + 1 < argc && (std::string(argv[i + 1]) == "1" || std::string(argv[i + 1]) == "2")) value = argv[++i];
    } else if (a == "--delete-marked") command = a;
    else if (a == "--answer" && i + 1 < argc) answer = argv[++i];
    else if (a == "--verbose") verbose = true;
    else return usage();
  }
  if (programDir.empty() || command.empty() || (answer != "ano" && answer != "ne")) return usage();
  if (command != "--new" && command != "--add") {
    if (command == "--keep" && value.empty()) return usage();
    AnsweringDialogs dialogs(answer == "ano", command == "--keep" ? value : std::string());
    velan::ui::Session session;
    const auto started = velan::ui::runStartup(session, fs::absolute(programDir).lexically_normal(), dialogs);
    if (started == velan::ui::StartupOutcome::Fatal) return 1;
    // Without its database the program offers none of these commands (its
    // menu hides them): where the start-up said why, nothing is done.
    if (started != velan::ui::StartupOutcome::Database) {
      std::cerr << kNotWithoutDatabase << "\n";
      return 1;
    }
    return maintain({session.places, dialogs, {}}, command, value);
  }
  if (file.empty()) {
    std::cerr << velan::platform::kNoFileGiven << "\n";
    return usage();
  }
  if (const std::string problem = velan::import::vfkFileProblem(file); !problem.empty()) {
    std::cerr << problem << "\n";
    return 1;
  }
  programDir = fs::absolute(programDir).lexically_normal();
  file = fs::absolute(file);

  AnsweringDialogs dialogs(answer == "ano");
  velan::ui::Session session;
  if (velan::ui::runStartup(session, programDir, dialogs) == velan::ui::StartupOutcome::Fatal) return 1;

  velan::import::HeadlessProgress progress(verbose ? &std::cout : nullptr, false);
  velan::import::ImportEnvironment env{programDir, fs::path(session.strCestaKoren), dialogs, progress, {}, {}, {}, {}, {}};
  env.places = session.places;
  env.showTime = [](long s) { std::cout << "čas importu: " << velan::import::timeText(s) << "\n"; };
  const velan::import::ImportResult r =
      command == "--new" ? velan::import::newDatabase(env, file) : velan::import::addTerritories(env, file);
  for (const auto& [name, seconds] : r.phaseTimes) {
    const std::size_t shown = velan::platform::charCount(name);
    std::printf("%s%s %8.2f s\n", name.c_str(), std::string(shown < 30 ? 30 - shown : 0, ' ').c_str(), seconds);
  }
  switch (r.outcome) {
    case velan::import::ImportOutcome::Done:
      std::printf("uložená katastrální území: %zu\n", r.territories.size());
      return 0;
    case velan::import::ImportOutcome::NotStarted:
      // Refused before its run (its message printed above), or cancelled.
      std::cerr << (r.message.empty() ? std::string("Import neproběhl.") : oneLine(r.message)) << "\n";
      return 1;
    case velan::import::ImportOutcome::Failed:
      std::cerr << oneLine(r.message) << "\n";
      return 1;
  }
  return 1;
}
