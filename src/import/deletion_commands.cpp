#include "import/deletion_commands.h"

#include <algorithm>
#include <cmath>

#include "platform/values.h"
#include "store/catalogue.h"
#include "store/version_deletion.h"

namespace velan::import {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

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

// Runs a command; a failure of the store's files (a list that cannot be
// written or read, a version that cannot be deleted) is reported instead of
// ending the program.
template <typename F>
void command(const MaintenanceEnvironment& env, std::string_view failure, F work) {
  try {
    work();
  } catch (const std::exception& e) {
    env.dialogs.message(std::string(failure) + "\r\n" + e.what(), kOldVersionsTitle);
  }
}

constexpr std::string_view kNothing = "Nebylo co rušit.";
constexpr std::string_view kDeleted = "Staré verze zrušeny.";
constexpr std::string_view kFailed = "Rušení verzí se nezdařilo; zrušeny mohly být jen některé z nich.";

}  // namespace

std::string seznamVytvorenText(const fs::path& dataFolder) {
  std::string folder = dataFolder.string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return "Soubor " + folder + "SeznamKU.txt vytvořen.\r\n" +
         "Verze ke zrušení v něm označte písmenem x na začátku řádku, soubor uložte a zvolte „" +
         kRusPodleSeznamuTitle + "“.";
}

void vytvorSeznamVerzi(const MaintenanceEnvironment& env, int order) {
  constexpr std::string_view kNepodarilo = "Nepodařilo se vytvořit seznam verzí.";
  bool ok = false;
  try {
    ok = busy(env, [&] { return store::ZapisSeznamKU(env.dataFolder, order == 1 ? 1 : 2); });
  } catch (const std::exception& e) {
    env.dialogs.message(std::string(kNepodarilo) + "\r\n" + e.what());
    return;
  }
  env.dialogs.message(ok ? seznamVytvorenText(env.dataFolder) : std::string(kNepodarilo));
}

void rusPodleSeznamu(const MaintenanceEnvironment& env) {
  if (env.dialogs.message("Chceš zrušit staré verze?", kOldVersionsTitle, MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return;
  command(env, kFailed, [&] {
    const int r = busy(env, [&] { return store::ZrusPodleSeznamu(env.dataFolder); });
    env.dialogs.message(r == 0 ? "Neexistuje soubor SeznamKu.txt." : r == 1 ? kNothing : kDeleted, kOldVersionsTitle);
  });
}

void rusAzNaPocet(const MaintenanceEnvironment& env) {
  const std::string answer = env.dialogs.input("Zadej počet nejnovějších zachovaných verzí", kOldVersionsTitle, "");
  if (answer.empty()) return;
  const auto value = platform::isNumeric(answer) ? platform::toDouble(answer) : std::nullopt;
  if (!value) {
    env.dialogs.message("Musí být zadáno číslo.", "Chyba zadání");
    return;
  }
  const double rounded = platform::roundHalfEven(*value);
  if (rounded <= 0) {
    env.dialogs.message("Musí být zadáno kladné číslo.", "Chyba zadání");
    return;
  }
  // A count beyond any territory's versions keeps everything.
  const int count = rounded > 32767 ? 32767 : static_cast<int>(rounded);
  // Deleting is not undone: the count is confirmed like the other commands.
  if (env.dialogs.message("Chceš zrušit staré verze?", kOldVersionsTitle, MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return;
  command(env, kFailed, [&] {
    const bool deleted = busy(env, [&] { return store::ZrusStarsi(env.dataFolder, count); });
    env.dialogs.message(
        deleted ? std::string(kDeleted) + " Zachovány " + answer + " nejnovější verze." : std::string(kNothing),
        kOldVersionsTitle);
  });
}

void VersionDeletionChoice::load(const fs::path& dataFolder) {
  versions_.clear();
  chosen_.clear();
  newest_.clear();
  counter_ = 0;
  std::vector<std::string> ids;
  if (!store::ZjistiVsechnyVerze(dataFolder, ids)) return;
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) versions_.push_back({store::versionText(*it), *it});
  newest_ = versions_.front().date;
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

bool VersionDeletionChoice::confirm(const MaintenanceEnvironment& env) const {
  if (env.dialogs.message("Chceš zrušit vybrané verze?", "Rušení vybraných verzí", MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return false;
  const std::string ids = chosenIds();
  command(env, kFailed, [&] {
    const bool deleted = busy(env, [&] { return store::ZrusOznacene(env.dataFolder, ids); });
    env.dialogs.message(deleted ? kDeleted : kNothing, kOldVersionsTitle);
  });
  return true;
}

}  // namespace velan::import
