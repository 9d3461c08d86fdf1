#include "import/deletion_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/values.h"
#include "store/import_lock.h"
#include "store/catalogue.h"
#include "store/places.h"
#include "store/version_deletion.h"

namespace velan::import {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using Outcome = MaintenanceOutcome;

// The wait pointer while the work runs; off again before any message, also
// when the work fails.
template <typename F>
auto busy(const MaintenanceEnvironment& env, F work) {
  struct Pointer {
    const MaintenanceEnvironment& env;
    explicit Pointer(const MaintenanceEnvironment& e) : env(e) {
      if (env.hourglass) env.hourglass(true);
    }
    ~Pointer() {
      if (env.hourglass) env.hourglass(false);
    }
  } pointer(env);
  return work();
}

// Runs a command; a failure of the store's files (a data folder that
// cannot be reached, a list that cannot be written or read) is reported
// after `failure` instead of ending the program.
template <typename F>
Outcome command(const MaintenanceEnvironment& env, std::string_view failure, std::string_view title, F work) {
  try {
    return work();
  } catch (const std::exception& e) {
    env.dialogs.message(failure.empty() ? std::string(e.what()) : std::string(failure) + "\r\n" + e.what(), title);
    return Outcome::Refused;
  }
}

constexpr std::string_view kNothing = "Nebylo co rušit.";
constexpr std::string_view kRusVerzeTitle = "Rušení verzí";
constexpr std::string_view kDeleted = "Staré verze zrušeny.";
constexpr std::string_view kFailed = "Rušení verzí se nezdařilo; zrušeny mohly být jen některé z nich.";
// At most this many territories are named in one message.
constexpr std::size_t kTerritoriesSaid = 10;

// "05.01.23, 10.02.24" of the ids.
std::string datesText(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ", ") + store::versionText(id);
  return out;
}

// The lines of `items` (at most kTerritoriesSaid of them, then how many
// more there are), each made by `line`.
template <typename Item, typename Line>
std::string linesOf(const std::vector<Item>& items, Line line) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kTerritoriesSaid; ++i) out += "\r\n" + line(items[i]);
  if (items.size() > kTerritoriesSaid)
    out += "\r\n… a další " +
           platform::countedNoun(static_cast<std::int64_t>(items.size() - kTerritoriesSaid), "katastrální území",
                                 "katastrální území", "katastrálních území") +
           ".";
  return out;
}

// What a deletion says: `allWent` when everything it chose went, "Nebylo
// co rušit." when it chose nothing, and what went and what could not (with
// the file, the missing right and whose the folder is) otherwise.
std::string deletionText(const store::DeletionReport& r, const std::string& allWent) {
  if (!r.anyRefused()) return r.anyDeleted() ? allWent : std::string(kNothing);
  const std::string refused = linesOf(r.refused, [](const store::DeletionReport::Refused& f) {
    // A reason said in sentences (a link's) ends with its own full stop.
    const std::string why = f.why.ends_with('.') ? f.why : f.why + ".";
    if (f.code.empty()) return why;
    return "Katastrální území " + f.code + (f.ids.empty() ? "" : ", verze " + datesText(f.ids)) + ": " + why;
  });
  if (!r.anyDeleted()) return "Staré verze nelze zrušit." + refused;
  return "Staré verze zrušeny jen zčásti.\r\nZrušeno: " +
         platform::countedNoun(static_cast<std::int64_t>(r.deletedCount()), "verze", "verze", "verzí") + "." +
         linesOf(r.deleted,
                 [](const store::DeletionReport::Deleted& d) {
                   return "Katastrální území " + d.code + ", verze " + datesText(d.ids) + ".";
                 }) +
         "\r\nNezrušeno:" + refused;
}

// What follows the deletion in each territory where it said it: a version
// a choice named that stays as the territory's newest whole version, the
// version a territory opens at after its newest went (or that it has
// none), a territory taken out of the version list and the tables because
// its folder is gone.
std::string followingText(const store::DeletionReport& r, const platform::Location& data) {
  std::vector<store::DeletionReport::Kept> kept;
  for (const store::DeletionReport::Kept& k : r.keptNewest)
    if (std::none_of(kept.begin(), kept.end(), [&](const auto& o) { return o.code == k.code && o.id == k.id; }))
      kept.push_back(k);
  std::string out = linesOf(kept, [](const store::DeletionReport::Kept& k) {
    return "Katastrální území " + k.code + ": verze " + store::versionText(k.id) +
           " zůstává, je to jeho nejnovější celá verze.";
  });
  out += linesOf(r.follows, [](const store::DeletionReport::Follows& f) {
    const std::string date = store::versionText(f.deleted);
    if (f.now.empty())
      return "Katastrální území " + f.code + " nyní nemá žádnou verzi; přidejte znovu jeho export k datu " + date +
             ".";
    return "Katastrální území " + f.code + " se nyní otevírá ve verzi " + store::versionText(f.now) +
           "; údaje k datu " + date + " budou zpět, až export k tomuto datu přidáte znovu.";
  });
  out += linesOf(r.dropped, [&](const store::LeftOut& g) {
    return "Katastrální území " + g.code + ", jehož adresář " + (data / g.code).string() +
           " neexistuje, je vyřazeno ze seznamu verzí VerzeKU.txt i z tabulek všech katastrálních území.";
  });
  return out;
}

// What is said where the all-territory tables could not be brought in
// line: why, and the territories whose rows stay (with their lines of the
// version list).
std::string tablesText(const store::DeletionReport& r) {
  if (r.tablesUnaligned.empty()) return {};
  std::string codes;
  for (std::size_t i = 0; i < r.tablesUnaligned.size() && i < kTerritoriesSaid; ++i)
    codes += (i ? ", " : "") + r.tablesUnaligned[i];
  if (r.tablesUnaligned.size() > kTerritoriesSaid)
    codes += " a " + std::to_string(r.tablesUnaligned.size() - kTerritoriesSaid) + " dalších";
  return "\r\nTabulky všech katastrálních území nelze uvést do souladu se zachovanými verzemi: " +
         r.tablesNotWritten + "\r\nU katastrálních území " + codes +
         " v nich zůstaly údaje verze, kterou uvádí seznam verzí VerzeKU.txt (ten u nich zůstal, jak byl); okna ze "
         "všech katastrálních území je při každém otevření uvedou. Do souladu je uvede příští rušení verzí nebo "
         "import.";
}

// The message of "Rušení starých verzí (ponechání ...)" where everything
// it chose went: how many whole versions the territories keep, `count` at
// most.
std::string keptText(const store::DeletionReport& r, int count) {
  std::string out(kDeleted);
  if (r.keptWhole.empty()) return out;
  auto kept = [](std::size_t n, bool most) {
    const std::string number = (most ? "nejvýše " : "") + std::to_string(n);
    if (n == 1) return "Zachována " + number + " nejnovější verze";
    if (n >= 2 && n <= 4) return "Zachovány " + number + " nejnovější verze";
    return "Zachováno " + number + " nejnovějších verzí";
  };
  const std::size_t first = r.keptWhole.front().second;
  const bool same = std::all_of(r.keptWhole.begin(), r.keptWhole.end(), [&](const auto& k) { return k.second == first; });
  if (same) return out + " " + kept(first, false) + ".";
  std::vector<std::pair<std::string, std::size_t>> fewer;
  for (const auto& k : r.keptWhole)
    if (k.second < static_cast<std::size_t>(count)) fewer.push_back(k);
  std::string named;
  for (std::size_t i = 0; i < fewer.size() && i < kTerritoriesSaid; ++i)
    named += (i ? ", " : "") + fewer[i].first + " (" + std::to_string(fewer[i].second) + ")";
  if (fewer.size() > kTerritoriesSaid) named += " a " + std::to_string(fewer.size() - kTerritoriesSaid) + " dalších";
  return out + " " + kept(static_cast<std::size_t>(count), true) +
         "; méně jich zůstalo v katastrálních územích, která víc celých verzí neměla: " + named + ".";
}

// A deletion: holds the import lock of the data root while it reaches the
// data folder and `remove` deletes in it (nullopt: nothing to delete from,
// said by `missing`), then says what it did.
template <typename Remove, typename AllWent>
Outcome deletion(const MaintenanceEnvironment& env, AllWent allWent, Remove remove, std::string_view missing = {}) {
  return command(env, kFailed, kOldVersionsTitle, [&] {
    const platform::Folder& root = env.places->root();
    const store::ImportLock lock(root, store::LockWork::VersionDeletion);
    if (!lock.held()) {
      env.dialogs.message(store::importLockRefusal(lock, root.here(), "Verze nebyly zrušeny; zrušte je, až skončí."),
          kOldVersionsTitle);
      return Outcome::Refused;
    }
    // Reached afresh as the start-up reaches it; refused in its words.
    platform::Folder data;
    try {
      data = env.places->data();
    } catch (const platform::FileError& e) {
      env.dialogs.message(e.what(), kOldVersionsTitle);
      return Outcome::Refused;
    }
    const std::optional<store::DeletionReport> report = busy(env, [&] { return remove(data); });
    if (!report) {
      env.dialogs.message(missing, kOldVersionsTitle);
      return Outcome::Nothing;
    }
    // What it left unread or in place (versions not whole, territory
    // folders gone that the version list names) is named after what it
    // did, and so is a version list it could not bring in line.
    const std::string list = report->listNotWritten.empty()
                                 ? std::string()
                                 : "\r\nSeznam verzí VerzeKU.txt nelze přepsat: " + report->listNotWritten;
    const std::string tables = tablesText(*report);
    env.dialogs.message(deletionText(*report, allWent(*report)) + followingText(*report, data.here()) +
                            store::leftOutText(report->leftOut) + tables + list,
                        kOldVersionsTitle);
    if (report->anyRefused() || !report->leftOut.empty() || !list.empty() || !tables.empty()) return Outcome::Refused;
    return report->anyDeleted() ? Outcome::Done : Outcome::Nothing;
  });
}

}  // namespace

std::string seznamVytvorenText(const fs::path& dataFolder) {
  std::string folder = dataFolder.string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return "Soubor " + folder + "SeznamKU.txt vytvořen.\r\n" +
         "Verze ke zrušení v něm označte písmenem x na začátku řádku, soubor uložte a zvolte „" +
         kRusPodleSeznamuTitle + "“.";
}

Outcome vytvorSeznamVerzi(const MaintenanceEnvironment& env, int order) {
  constexpr std::string_view kNepodarilo = "Nepodařilo se vytvořit seznam verzí.";
  return command(env, kNepodarilo, {}, [&] {
    // The list is of the store as it stands and goes into it under the
    // import lock: no import swaps in a state copied before it was written.
    const platform::Folder& root = env.places->root();
    const store::ImportLock lock(root, store::LockWork::VersionList);
    if (!lock.held()) {
      env.dialogs.message(std::string(kNepodarilo) + "\r\n" +
                          store::importLockRefusal(lock, root.here(), "Seznam verzí vytvořte znovu, až skončí."));
      return Outcome::Refused;
    }
    platform::Folder data;
    std::vector<store::LeftOut> leftOut;
    std::string why;
    const bool ok = busy(env, [&] {
      data = env.places->data();
      return store::ZapisSeznamKU(data, order == 1 ? 1 : 2, &leftOut, &why);
    });
    // The territories the list lacks are named, as a deletion names those
    // it refused; a list not made says why.
    env.dialogs.message(ok ? seznamVytvorenText(data.path()) + store::leftOutText(leftOut)
                           : std::string(kNepodarilo) + (why.empty() ? "" : "\r\n" + why));
    return ok && leftOut.empty() ? Outcome::Done : Outcome::Refused;
  });
}

Outcome rusPodleSeznamu(const MaintenanceEnvironment& env) {
  if (env.dialogs.message("Chceš zrušit staré verze?", kOldVersionsTitle, MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return Outcome::Cancelled;
  return deletion(
      env, [](const store::DeletionReport&) { return std::string(kDeleted); },
      [](const platform::Folder& data) { return store::ZrusPodleSeznamu(data); }, "Neexistuje soubor SeznamKU.txt.");
}

Outcome rusAzNaPocet(const MaintenanceEnvironment& env) {
  const std::string answer = env.dialogs.input("Zadej počet nejnovějších zachovaných verzí", kOldVersionsTitle, "");
  if (answer.empty()) return Outcome::Cancelled;
  const auto value = platform::isNumeric(answer) ? platform::toDouble(answer) : std::nullopt;
  if (!value) {
    env.dialogs.message("Musí být zadáno číslo.", "Chyba zadání");
    return Outcome::Refused;
  }
  const double rounded = platform::roundHalfEven(*value);
  if (rounded <= 0) {
    env.dialogs.message("Musí být zadáno kladné číslo.", "Chyba zadání");
    return Outcome::Refused;
  }
  // A count beyond any territory's versions keeps everything.
  const int count = rounded > 32767 ? 32767 : static_cast<int>(rounded);
  // Deleting is not undone: the count is confirmed like the other commands.
  if (env.dialogs.message("Chceš zrušit staré verze?", kOldVersionsTitle, MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return Outcome::Cancelled;
  return deletion(env, [count](const store::DeletionReport& r) { return keptText(r, count); },
                  [count](const platform::Folder& data) {
                    return std::optional<store::DeletionReport>(store::ZrusStarsi(data, count));
                  });
}

bool VersionDeletionChoice::load(const MaintenanceEnvironment& env) {
  versions_.clear();
  chosen_.clear();
  newest_.clear();
  counter_ = 0;
  std::vector<std::string> ids, incomplete;
  std::vector<store::LeftOut> leftOut, notWhole;
  const Outcome listed = command(env, {}, kRusVerzeTitle, [&] {
    return busy(env, [&] {
             return store::ZjistiVsechnyVerze(env.places->data(), ids, &leftOut, &incomplete, &notWhole);
           })
               ? Outcome::Done
               : Outcome::Nothing;
  });
  // The versions of a territory that could not be read are not offered:
  // which territories, and why; the dates of versions that are not whole
  // are, to be deleted: which, and what to do.
  std::string said;
  if (!notWhole.empty())
    said += "Některé verze nejsou celé a nelze je načíst; v seznamu jsou, abyste je mohli zrušit. Zrušte je podle "
            "data a export k tomuto datu přidejte znovu." +
            store::leftOutText(notWhole);
  if (!leftOut.empty())
    said += std::string(said.empty() ? "" : "\r\n") +
            "Seznam verzí není úplný: verze těchto katastrálních území v něm nejsou." + store::leftOutText(leftOut);
  if (!said.empty()) env.dialogs.message(said, kRusVerzeTitle);
  // A store without a whole version offers the dates of the versions that
  // are not whole all the same.
  if (listed == Outcome::Refused || (listed == Outcome::Nothing && incomplete.empty()))
    return listed == Outcome::Nothing;
  // The newest is the newest whole version; the dates of versions not
  // whole are offered too, so that what is left of them can go. Where a
  // version of the newest date is not whole, that date may be chosen too:
  // no territory holds a whole version newer than it, so it goes only where
  // it is not whole (a territory's newest whole version never goes).
  const bool newestNotWhole =
      listed != Outcome::Done || std::binary_search(incomplete.begin(), incomplete.end(), ids.back());
  newest_ = newestNotWhole ? std::string() : store::versionText(ids.back());
  if (listed != Outcome::Done) ids.clear();
  std::set<std::string> offered(ids.begin(), ids.end());
  offered.insert(incomplete.begin(), incomplete.end());
  for (auto it = offered.rbegin(); it != offered.rend(); ++it) versions_.push_back({store::versionText(*it), *it});
  return true;
}

bool VersionDeletionChoice::choose(std::size_t row) {
  if (row >= versions_.size()) return false;
  const std::string& date = versions_[row].date;
  if (date == newest_) return false;
  for (const Row& r : chosen_)
    if (r.date == date) return false;
  counter_ = counter_ % 10000 + 1;
  chosen_.push_back({date, std::to_string(counter_)});
  return true;
}

void VersionDeletionChoice::unchoose(std::size_t row) {
  if (row >= chosen_.size()) return;
  const std::string key = chosen_[row].key;
  const auto it = std::find_if(chosen_.begin(), chosen_.end(), [&](const Row& r) { return r.key == key; });
  if (it != chosen_.end()) chosen_.erase(it);
}

std::string VersionDeletionChoice::chosenIds() const {
  std::string out;
  for (const Row& r : chosen_) {
    if (!out.empty()) out += ';';
    out += store::versionIdFromText(r.date);
  }
  return out;
}

Outcome VersionDeletionChoice::confirm(const MaintenanceEnvironment& env) const {
  if (env.dialogs.message("Chceš zrušit vybrané verze?", "Rušení vybraných verzí", MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return Outcome::Cancelled;
  const std::string ids = chosenIds();
  return deletion(env, [](const store::DeletionReport&) { return std::string(kDeleted); }, [&ids](const platform::Folder& data) {
    return std::optional<store::DeletionReport>(store::ZrusOznacene(data, ids));
  });
}

}  // namespace velan::import
