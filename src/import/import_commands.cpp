#include "import/import_commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "import/merges.h"
#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "platform/beep.h"
#include "platform/copying.h"
#include "platform/folder_making.h"
#include "platform/listing.h"
#include "platform/removal.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/all_territory_rows.h"
#include "store/import_lock.h"
#include "store/catalogue.h"
#include "store/places.h"
#include "store/read_limits.h"
#include "store/staged_store.h"
#include "store/store_damage.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/work_folders.h"
#include "store/write_protection.h"

namespace velan::import {

namespace {

using Clock = std::chrono::steady_clock;

// A refusal of the import itself (Czech message).
class ImportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::string_view kFailureTitle = "Chyba importu";
constexpr std::string_view kImportTitle = "Import dat";
constexpr std::string_view kStoreUnchanged = "Databáze zůstala beze změny.";
constexpr std::string_view kFilter = "vfk|*.vfk";
constexpr std::string_view kNewDatabaseQuestion = "opravdu chcete smazat všechna data a založit novou databázi?";
// Folders of the all-territory and common tables.
constexpr int kTableFolders[] = {5, 6, 16, 17, 18, 19, 20, 21};

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Removes a folder this run made among the user's own folders (through
// descriptors, only while it is the effective user's own real folder).
void removeQuietly(const platform::Location& p) { (void)platform::removeOwnTree(p); }

// The import's work folder among the user's own folders (store::Places):
// a folder of this run's own in "pom", which the user's other runs (on this
// database or another) never touch while it works (store::RunWorkFolder),
// held by its descriptor (private while the run works, everything below it
// reached through the descriptor), and removed when the run ends, however
// it ends; what runs that ended left there is cleared away first.
class WorkFolder {
 public:
  explicit WorkFolder(const platform::Folder& holder) : run_(holder) {}
  // What the run makes there and moves into the store takes the group and
  // rights of the store's files from the moment it is made.
  void shareLike(const store::StagedStore& staging) {
    if (const auto sharing = staging.sharing()) run_.held().shareLike(*sharing);
  }
  platform::Location here() const { return run_.held().folder().here(); }

 private:
  store::RunWorkFolder run_;
};

void makeFolder(const platform::Location& p) { platform::makeFolders(p); }

// Moves a folder's files (and subfolders) into another, overwriting: renamed
// where both lie on one file system, else copied and removed. Both are the
// run's own folders: a link or anything but a folder or a regular file in
// them is refused, never followed.
void moveFolder(const platform::Location& from, const platform::Location& to) {
  int error = 0;
  const platform::Descriptor folder = platform::openFolder(from, error);
  if (!folder.isOpen()) throw platform::FileError("Adresář " + from.string() + " nelze přečíst.");
  makeFolder(to);
  for (const platform::FolderEntry& e : platform::listAsTheyStand(folder.fd(), error)) {
    const platform::Location source = from / e.name, target = to / e.name;
    if (S_ISDIR(e.status.st_mode)) moveFolder(source, target);
    else if (S_ISREG(e.status.st_mode)) platform::moveFile(source, target);
    else
      throw platform::FileError(S_ISLNK(e.status.st_mode) ? platform::linkNotReadText(source)
                                                          : platform::missingFileText(source));
  }
  if (error != 0) throw platform::FileError("Adresář " + from.string() + " nelze přečíst.");
}

void startPhase4(Progress& p, std::string_view label) {
  p.setLabel1(label);
  p.setLabel2("Přesun dat");
  p.setPbar1(0);
  p.setPbar2(0);
}

// One run of an import command.
class Run {
 public:
  explicit Run(const ImportEnvironment& env) : env_(env) {}

  const ImportEnvironment& env() const { return env_; }
  ImportResult& result() { return result_; }

  void hourglass(bool on) const {
    if (env_.hourglass) env_.hourglass(on);
  }
  void startClock() {
    start_ = phase_ = Clock::now();
    hourglass(true);
  }
  void phaseDone(std::string name) {
    result_.phaseTimes.emplace_back(std::move(name), secondsSince(phase_));
    phase_ = Clock::now();
  }

  std::string today() const { return env_.today ? env_.today() : platform::dateText(platform::today()); }

  // Phases 1 to 3 into the work folder, for the store or a new database
  // (`into`); `decide` gets the territory codes and the version id and
  // gives the decisions. Returns the list.
  std::vector<TerritoryChoice> phases(const fs::path& file, const platform::Location& work, Protocol& protocol,
                                      const std::function<std::vector<int>(const std::vector<std::string>&,
                                                                           const std::string&)>& decide,
                                      ImportInto into) {
    VfkReadOptions options;
    options.askContinue = [this](std::string_view title, std::string_view text) {
      hourglass(false);
      const bool go = env_.dialogs.message(text, title, platform::MessageButtons::OkCancel) ==
                      platform::MessageAnswer::Ok;
      hourglass(true);
      return go;
    };
    auto data = readVfkFile(file, env_.progress, protocol, options);
    // What fails while the file's records are read is first a file that
    // changed meanwhile (VfkData::checkUnchanged()).
    std::vector<TerritoryChoice> choices;
    try {
      makeFolder(work);
      data->writeCodeListFile(work);
      auto writeCommon = [&](int n, const store::Table& table) {
        const platform::Location path = store::commonTablePath(work, n);
        makeFolder(path.parent_path());
        store::writeTableFile(path, table);
      };
      for (int n = store::table_no::TYPRAV; n <= store::table_no::OKRESY; ++n)
        if (n != store::table_no::KATUZE) writeCommon(n, data->block(n).table());
      phaseDone("fáze 1 (čtení souboru)");

      TerritorySplit split(*data, env_.progress, protocol, into);
      // The territories left out are not among those of the import: their
      // stored rows of the territory table stay as they are.
      writeCommon(store::table_no::KATUZE, data->block(store::table_no::KATUZE).table(split.territoryRows()));
      if (const std::string text = split.leftOutText(); !text.empty()) {
        hourglass(false);
        env_.dialogs.message(text, kImportTitle);
        hourglass(true);
      }
      std::vector<std::string> codes;
      for (const Territory& t : split.territories()) codes.push_back(t.codeText);
      const std::vector<int> decisions = decide(codes, data->versionId());
      version_ = data->versionId();
      choices = territoryChoices(split, decisions);
      phaseDone("fáze 2 (třídění podle KÚ)");

      SplitSource source(*data, split);
      UlozData(source, {work, version_, choices}, protocol, &env_.progress);
      data->checkUnchanged();
    } catch (...) {
      data->checkUnchanged();
      throw;
    }
    data.reset();  // the file's records are not needed any more
    for (const TerritoryChoice& c : choices)
      if (c.decision > 0) result_.territories.push_back(c.code);
    phaseDone("fáze 3 (zápis verzí)");
    return choices;
  }

  const std::string& version() const { return version_; }

  // Ends a completed run: the time in the status bar and the closing message
  // (followed by `after`, when given).
  void finish(const std::string& after = {}) {
    hourglass(false);
    result_.seconds = std::lround(secondsSince(start_));
    result_.outcome = ImportOutcome::Done;
    if (env_.showTime) env_.showTime(result_.seconds);
    if (env_.hideProgress) env_.hideProgress();
    result_.message = closingMessage(result_.seconds) + after;
    env_.dialogs.message(result_.message);
  }

  // The data root of the store: messages name its data folder in place of
  // the staging folder.
  void storeIn(const platform::Folder& root) { root_ = root; }

  // Tells the user what the staged store noted; the run goes on.
  void tell(store::StagedStore& staging) {
    for (const std::string& note : staging.takeNotes()) {
      hourglass(false);
      env_.dialogs.message(note, kImportTitle);
      hourglass(true);
    }
  }

  // Reports a failure of a phase; the store was not touched (unless
  // `elsewhere`: the message says where it is). Files of the staging folder
  // are named as in the data folder, unless `asItIs` (a failure of the
  // staging folder itself).
  void fail(std::string_view title, const std::string& text, bool asItIs = false, bool elsewhere = false) {
    hourglass(false);
    result_.seconds = std::lround(secondsSince(start_));
    result_.outcome = ImportOutcome::Failed;
    if (env_.hideProgress) env_.hideProgress();
    const std::string shown = !root_.isOpen() || asItIs ? text : store::shownWithDataFolder(text, root_);
    say(shown, title, elsewhere);
  }

  // Shows why the store stays as it was (or, `elsewhere`, only what the
  // text says), and what was said of the staging folder as it was removed.
  void say(const std::string& text, std::string_view title, bool elsewhere = false) {
    result_.message = elsewhere ? text : text + "\r\n" + std::string(kStoreUnchanged);
    for (const std::string& note : std::exchange(clearingNotes_, {})) result_.message += "\r\n" + note;
    env_.dialogs.message(result_.message, title);
  }

  // Where the staging folder of a run that fails says what it kept as it is
  // removed (store::StagedStore).
  std::vector<std::string>* clearingNotes() { return &clearingNotes_; }

  // Refuses the command before its run started: the message as a failure
  // says it, the outcome stays NotStarted (the program goes on).
  void refuse(const std::string& text) { say(text, kFailureTitle); }

  // Runs `body`, turning every failure into its message.
  template <typename Body>
  ImportResult guarded(Body body) {
    try {
      body();
    } catch (const VfkError& e) {
      fail(e.title(), e.what());
    } catch (const std::bad_alloc&) {
      fail(kFailureTitle, "Pro import není dost paměti.");
    } catch (const store::StoreElsewhereError& e) {
      fail(kFailureTitle, e.what(), true, true);
    } catch (const platform::FolderError& e) {
      fail(kFailureTitle, e.what(), true);
    } catch (const std::exception& e) {
      fail(kFailureTitle, e.what());
    }
    return result_;
  }

 private:
  const ImportEnvironment& env_;
  ImportResult result_;
  Clock::time_point start_, phase_;
  std::string version_;
  platform::Folder root_;
  std::vector<std::string> clearingNotes_;
};

// Holds the import lock of the data root; refused while another run holds it.
void takeImportLock(std::optional<store::ImportLock>& lock, const platform::Folder& root) {
  lock.emplace(root);
  if (!lock->held())
    throw ImportFailure(store::importLockRefusal(*lock, root.here(), "Import spusťte znovu, až skončí."));
}

std::optional<fs::path> chooseFile(const ImportEnvironment& env, const fs::path& given) {
  if (!given.empty()) return given;
  const auto chosen = env.dialogs.openFile(platform::FileKind::Vfk, {}, kFilter);
  if (!chosen || chosen->empty()) return std::nullopt;
  return fs::path(*chosen);
}

// The folders the run holds open: the environment's, else opened now.
std::shared_ptr<const store::Places> placesOf(const ImportEnvironment& env) {
  return env.places ? env.places : store::Places::open(env.programFolder, env.root);
}

// What the end of an addition says of the store's territories that the
// version list was not built from, line by line after the closing message;
// empty when there is none.
std::string unreadTerritoriesText(const std::vector<store::LeftOut>& unread) {
  if (unread.empty()) return {};
  return "\r\nSeznam verzí uvádí u katastrálních území, která nelze přečíst, nejnovější verzi, kterou uváděl dosud." +
         store::leftOutText(unread);
}

// The refusal of an addition over a store that cannot be read whole: what
// could not be read, and what to do about it.
std::string storeNotReadText(const store::StoreDamage& damage) {
  using Kind = store::StoreDamage::Kind;
  const char* advice = damage.kind == Kind::Link ? "Odkaz odstraňte (nebo jej nahraďte adresářem, na který ukazuje)."
                       : damage.kind == Kind::Unreadable
                           ? "Požádejte vlastníka souboru nebo adresáře (nebo správce), ať vám chybějící právo dá."
                       : damage.kind == Kind::Refused ? "Databáze poškozena není; import spusťte znovu, až příčina pomine."
                                                      : "Obnovte adresář DATA ze zálohy.";
  return "Katastrální území nelze přidat: databázi nelze celou přečíst.\r\n" + damage.text + "\r\n" + advice;
}

// The question before a new database over a database that stands: the
// question itself, and how many territories go.
std::string newDatabaseQuestion(const store::StandingStore& standing) {
  return std::string(kNewDatabaseQuestion) + "\r\n" +
         (standing.territories
              ? "Počet katastrálních území, která budou smazána: " + std::to_string(*standing.territories) + "."
              : std::string("Počet katastrálních území, která budou smazána, nelze zjistit: adresář DATA nelze "
                            "přečíst."));
}

// The refusals of a run that would write into, or drop, the versions of a
// territory folder the user may not write into (store/write_protection.h).
constexpr std::string_view kAdditionProtected =
    "Katastrální území nelze přidat: do adresáře katastrálního území, který je chráněn proti zápisu, import verzi "
    "nepřidá ani v něm žádnou nenahradí.";
constexpr std::string_view kNewDatabaseProtected =
    "Novou databázi nelze založit: verze v adresáři katastrálního území, který je chráněn proti zápisu, nová databáze "
    "nesmaže.";

// The territory folders of the store that a new database would drop and
// the user may not write into; none where the data folder cannot be read
// (the run says why when it opens it).
std::vector<store::ProtectedTerritory> protectedInStore(const store::Places& places) {
  try {
    const platform::Folder data = places.data();
    return store::writeProtectedTerritories(data, store::territoryFolders(data));
  } catch (const platform::FileError&) {
    return {};
  }
}

// Refuses an addition, before a version is written, that would add or
// replace a version (a decision above 0) in a territory folder of the
// store that the user may not write into.
void refuseWriteProtected(const store::Places& places, const std::vector<std::string>& codes,
                          const std::vector<int>& decisions) {
  std::vector<std::string> written;
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (i >= decisions.size() || decisions[i] > 0) written.push_back(sixDigitCode(codes[i]));
  if (const auto found = store::writeProtectedTerritories(places.data(), written); !found.empty())
    throw ImportFailure(store::writeProtectedText(kAdditionProtected, found));
}

// The user's own copy of the version list (server mode).
void copyVersionListHome(const store::Places& places) {
  const platform::Location list = store::dataFilePath(places.data().here(), store::kVersionListFileName);
  if (!platform::fileExists(list)) return;
  const platform::Folder local = places.localData();
  platform::copyFileOver(list, store::dataFilePath(local.here(), store::kVersionListFileName),
                         store::kVersionListReadLimit);
}

// The version list of the staged store `stage` after an addition, and the
// all-territory tables in line with it: each territory's line names its
// newest version that loads, and the tables hold that version's rows. What
// the tables hold of a territory is known: the rows of the version this run
// imported as its newest (`newest`, version `version`), else those of the
// version its line named (`stood`). Where the folder holds that version as
// its newest whole one by where its sections stand, it is taken as it is
// (as the start-up's check of the list takes it); otherwise its versions
// are read from the newest down as the windows' load reads them, and where
// the line changes, the tables' rows of the territory are brought in line
// (a territory not imported whose newest version went or is not whole,
// one that a version was added to by hand). Throws ImportFailure where the
// tables cannot be written: the store stays as it was.
void listAndTables(const platform::Location& stage, const std::string& version, const std::vector<std::string>& newest,
                   const store::VersionMap& stood, std::vector<store::LeftOut>& unread) {
  auto heldRows = [&](const std::string& code) {
    if (std::find(newest.begin(), newest.end(), code) != newest.end()) return version;
    const auto line = stood.find(code);
    return line == stood.end() ? std::string() : line->second;
  };
  std::vector<store::TerritoryRowsWanted> wanted;
  store::VytvorSeznamKU(
      stage, stage,
      [&](const std::string& code) {
        store::TerritoryVersions t = store::readTerritory(stage, code, true, store::VersionCheck::Placed);
        const std::string held = heldRows(code);
        if (!t.leftOut.empty() || (!t.ids.empty() && t.ids.back() == held) || (t.ids.empty() && held.empty()))
          return t;
        t = store::newestWholeOf(std::move(t));
        if (!t.leftOut.empty() || (t.ids.empty() && t.undated)) return t;
        const std::string now = t.ids.empty() ? std::string() : t.ids.back();
        if (now == held) return t;
        store::TerritoryRowsWanted w{code, {}, std::nullopt};
        if (const auto query = now.empty() ? std::nullopt : store::queryFileOf(t, now)) {
          w.query = *query;
          w.index = store::sectionIndexOf(t.files, *query);
        }
        wanted.push_back(std::move(w));
        return t;
      },
      &unread);
  const store::TablesAligned aligned = store::alignAllTerritoryTables(stage, wanted);
  if (!aligned.unaligned.empty())
    throw ImportFailure("Tabulky všech katastrálních území nelze uvést do souladu s verzemi katastrálních území: " +
                        aligned.why);
}

}  // namespace

std::string timeText(long seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  return buf;
}

std::string closingMessage(long seconds) {
  return "konec importu dat\r\nčas importu = " + std::to_string(seconds) + " sec";
}

ImportResult newDatabase(const ImportEnvironment& env, const fs::path& given) {
  Run run(env);
  // Whether a database stands is what the data folder holds, whatever the
  // start-up could read of it: over one the user confirms that all of it
  // goes. Folders that cannot be opened are said when the run opens them.
  std::shared_ptr<const store::Places> places;
  std::optional<store::StandingStore> standing;
  try {
    places = placesOf(env);
    standing = store::standingStore(places->data().here());
  } catch (const store::DataFolderMissing&) {
    standing = store::StandingStore{};
  } catch (const platform::FileError&) {
    if (places) standing = store::StandingStore{true, std::nullopt};
  }
  if (standing && standing->stands) {
    // What the user is asked to delete is all that goes: a store with
    // versions the user may not remove is refused before the question.
    if (const auto found = protectedInStore(*places); !found.empty()) {
      run.refuse(store::writeProtectedText(kNewDatabaseProtected, found));
      return run.result();
    }
    if (env.dialogs.message(newDatabaseQuestion(*standing), "Založení nové databáze",
                            platform::MessageButtons::OkCancel) != platform::MessageAnswer::Ok)
      return run.result();
  }
  const auto file = chooseFile(env, given);
  if (!file) return run.result();
  run.startClock();
  return run.guarded([&] {
    if (!places) places = placesOf(env);
    const bool server = places->serverMode();
    FileProtocol protocol(places->protocol());
    protocol.line("Datum spusteni programu " + run.today());
    protocol.line("");
    if (env.showProgress) env.showProgress();

    run.storeIn(places->root());
    std::optional<store::ImportLock> lock;
    takeImportLock(lock, places->root());
    // Protected since the question: refused all the same.
    if (const auto found = protectedInStore(*places); !found.empty())
      throw ImportFailure(store::writeProtectedText(kNewDatabaseProtected, found));
    store::StagedStore staging(places->root(), store::StagedStore::Start::NewDatabase, run.clearingNotes());
    run.tell(staging);
    // Outside server mode the versions are written straight into the new
    // store; in server mode they are built among the user's own folders and
    // copied.
    std::optional<WorkFolder> cleanup;
    if (server) {
      cleanup.emplace(places->workHolder());
      cleanup->shareLike(staging);
    }
    const platform::Location stage = staging.here();
    const platform::Location work = server ? cleanup->here() : stage;
    const auto choices = run.phases(
        *file, work, protocol,
        [](const std::vector<std::string>& codes, const std::string&) { return std::vector<int>(codes.size(), 1); },
        ImportInto::NewDatabase);

    if (server) {
      startPhase4(env.progress, "Fáze 4 - Kopírování tabulek na server");
      std::vector<std::string> folders;
      for (int n : kTableFolders) folders.push_back(std::to_string(n));
      for (const auto& c : choices) folders.push_back(sixDigitCode(c.code));
      const std::size_t last = folders.size() - 1;
      for (std::size_t i = 0; i < folders.size(); ++i) {
        env.progress.setLabel2("Kopírování adresáře " + folders[i]);
        const platform::Location local = work / folders[i];
        if (platform::folderExists(local)) moveFolder(local, stage / folders[i]);
        env.progress.setPbar1(last == 0 ? 100.0 : std::round(static_cast<double>(i) * 100.0 / last));
        removeQuietly(local);
      }
      platform::copyFileOver(work / store::kImportedCodeListFileName, stage / store::kImportedCodeListFileName);
    }
    // Every version of a new database was written whole by this run: where
    // its sections stand is all there is to check.
    store::VytvorSeznamKU(stage, stage, store::readingWith(stage, store::VersionCheck::Placed));
    staging.commit();
    run.tell(staging);
    if (server) copyVersionListHome(*places);
    run.phaseDone("fáze 4 (přesun do databáze)");
    run.finish();
  });
}

ImportResult addTerritories(const ImportEnvironment& env, const fs::path& given) {
  Run run(env);
  // The protocol's heading comes before any test. A protocol that cannot be
  // opened or written (a full disk) refuses the command, before a file is
  // chosen, in the words that refuse a new database.
  std::shared_ptr<const store::Places> places;
  std::unique_ptr<FileProtocol> protocol;
  bool territories = false;
  try {
    places = placesOf(env);
    protocol = std::make_unique<FileProtocol>(places->protocol());
    protocol->line("Datum importu dat " + run.today());
    protocol->line("");
    territories = platform::fileExists(store::commonTablePath(places->data().here(), store::table_no::KATUZE));
  } catch (const platform::FileError& e) {
    run.refuse(e.what());
    return run.result();
  }

  if (!territories) {
    env.dialogs.message("Nejsou vytvořena žádná katastrální území.\r\nNení možné přidat katastrální území.");
    platform::beep();
    return run.result();
  }
  const auto file = chooseFile(env, given);
  if (!file) return run.result();
  run.startClock();
  return run.guarded([&] {
    const bool server = places->serverMode();
    std::optional<store::ImportLock> lock;
    takeImportLock(lock, places->root());
    // What the run would merge into must read whole: merged into what
    // could not be read, the store would hold only what this file brings.
    {
      const platform::Folder data = places->data();
      if (const store::StoreDamage damage = store::damagedBeforeImport(data.here()))
        throw ImportFailure(storeNotReadText(damage));
    }
    WorkFolder cleanup(places->workHolder());
    const platform::Location work = cleanup.here();
    run.storeIn(places->root());
    store::StagedStore staging(places->root(), store::StagedStore::Start::Copy, run.clearingNotes());
    cleanup.shareLike(staging);
    run.tell(staging);
    const platform::Location stage = staging.here();
    // A list that is missing names each territory's newest version that
    // loads.
    if (!platform::fileExists(store::dataFilePath(stage, store::kVersionListFileName)))
      store::VytvorSeznamKU(stage, stage, [&](const std::string& code) { return store::readNewestWhole(stage, code); });
    store::VersionMap colVerzeKU;
    store::CtiSznKU(stage, colVerzeKU);
    if (env.showProgress) env.showProgress();

    const auto choices =
        run.phases(*file, work, *protocol, [&](const std::vector<std::string>& codes, const std::string& version) {
          const std::vector<int> decisions =
              store::VyberKU(codes, version, colVerzeKU, [&](const std::string& caption, const std::string& text) {
                run.hourglass(false);
                const int answer = env.dialogs.question(caption, text);
                run.hourglass(true);
                return answer;
              });
          refuseWriteProtected(*places, codes, decisions);
          return decisions;
        }, ImportInto::Store);

    // Phase 4: the new versions into the store.
    Progress& p = env.progress;
    startPhase4(p, "Fáze 4 - příprava tabulek pro výběry ze všech KÚ");
    std::vector<std::string> newest;
    const std::size_t last = choices.empty() ? 0 : choices.size() - 1;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (choices[i].decision <= 0) continue;
      const std::string code = sixDigitCode(choices[i].code);
      const std::int64_t k = std::stoll(code);
      if (choices[i].decision == 1) newest.push_back(code);
      makeFolder(platform::resolveNoCase(stage, code));
      for (const platform::Location& from : {store::queryFilePath(work, k, run.version()),
                                             store::sectionIndexPath(work, k, run.version())}) {
        const platform::Location to = platform::resolveNoCase(stage, code) / from.filename();
        if (const auto old = platform::findNoCase(to.parent_path(), from.filename().string()))
          platform::removeFile(*old);
        platform::moveFile(from, to);
      }
      if (last > 0) {
        p.setPbar1(std::round(static_cast<double>(i) * 100.0 / last));
        p.setPbar2(std::round(static_cast<double>(i) * 30.0 / last));
      }
    }
    p.setLabel2("Slučování tabulek BDP");
    p.setPbar1(0);
    for (int n = store::table_no::TYPRAV; n <= store::table_no::OKRESY; ++n) SlucTabulku(n, stage, work);
    DeleteKU(5, 0, newest, stage, work, &p);
    p.setPbar1(50);
    p.setLabel2("Slučování tabulek OPSUB");
    DeleteKU(6, 1, newest, stage, work, &p);
    p.setPbar1(100);
    p.setPbar2(70);
    p.setLabel2("Spojování číselníků");
    p.setPbar1(0);
    // Territories of the store that the version list could not be built
    // from keep their entries; the end of the run names them.
    std::vector<store::LeftOut> unread;
    listAndTables(stage, run.version(), newest, colVerzeKU, unread);
    SpojCiselniky(store::dataFilePath(stage, store::kImportedCodeListFileName),
                  work / store::kImportedCodeListFileName);
    staging.commit();
    run.tell(staging);
    if (server) copyVersionListHome(*places);
    p.setPbar1(100);
    p.setPbar2(100);
    run.phaseDone("fáze 4 (přesun do databáze)");
    // The territories were read in the staging folder, now the data folder.
    const std::string said = store::shownWithDataFolder(unreadTerritoriesText(unread), places->root());
    for (std::string_view line : platform::split(said, '\n'))
      if (!line.empty() && line != "\r") protocol->line(line.substr(0, line.find_last_not_of('\r') + 1));
    run.finish(said);
  });
}

}  // namespace velan::import
