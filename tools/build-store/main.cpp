// build-store: the import commands of the menu "Databáze KN" without windows.
//
//   build-store --program-dir DIR --new FILE.vfk [--answer ano|ne]
//   build-store --program-dir DIR --add FILE.vfk [--answer ano|ne] [--verbose]
//
// DIR is a program folder: its "cesty.dat" names the data root, and the
// start-up checks run over it as the program runs them. --new builds a new
// database from the file ("Založení nové databáze KN"), --add adds its
// territories ("Přidání (oprava) katastrálních území"). Every question is
// answered as --answer says (default "ano": OK, Yes, "Ano"). The messages and
// the time of each phase are printed; the exit code is 0 when the import
// completed, 1 when it was refused or failed (its message printed), 2 for
// wrong arguments.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "import/import_commands.h"
#include "import/progress.h"
#include "import/vfk_reader.h"
#include "session/session.h"
#include "session/startup.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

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
  explicit AnsweringDialogs(bool yes) : yes_(yes) {}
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
    std::cout << "[" << title << "] " << oneLine(prompt) << " -> (nic)\n";
    return {};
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
};

int usage() {
  std::cerr << "build-store --program-dir DIR (--new|--add) FILE.vfk [--answer ano|ne] [--verbose]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path programDir, file;
  std::string command, answer = "ano";
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--program-dir" && i + 1 < argc) programDir = argv[++i];
    else if ((a == "--new" || a == "--add") && i + 1 < argc) {
      command = a;
      file = argv[++i];
    } else if (a == "--answer" && i + 1 < argc) answer = argv[++i];
    else if (a == "--verbose") verbose = true;
    else return usage();
  }
  if (programDir.empty() || command.empty() || (answer != "ano" && answer != "ne")) return usage();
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
  const auto outcome = velan::ui::runStartup(session, programDir, dialogs);
  if (outcome == velan::ui::StartupOutcome::Fatal) return 1;

  velan::import::HeadlessProgress progress(verbose ? &std::cout : nullptr, false);
  velan::import::ImportEnvironment env{programDir, fs::path(session.strCestaKoren), dialogs, progress, {}, {}, {}, {}, {}};
  env.places = session.places;
  env.showTime = [](long s) { std::cout << "čas importu: " << velan::import::timeText(s) << "\n"; };
  const velan::import::ImportResult r =
      command == "--new"
          ? velan::import::newDatabase(env, outcome == velan::ui::StartupOutcome::Database, file)
          : velan::import::addTerritories(env, file);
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
