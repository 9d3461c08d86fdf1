#pragma once
// The program's side of the result windows' floor: the data view over the
// session and the navigator that opens one window from another
// (results/navigator.h).
//
// The per-target switches: a link target is answered only when its window
// exists. kOpenedTargets below is the one place where a new window turns
// its target on, beside the opener it adds to ProgramNavigator.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "main/window_slots_qt.h"
#include "platform/dialogs.h"
#include "results/navigator.h"
#include "results/window_context.h"
#include "session/session.h"
#include "store/lv_indexes.h"

namespace velan::lv {
class NknForm;
}

namespace velan::ui {

// Link targets whose windows exist.
inline constexpr results::LinkTargets kOpenedTargets{
    .owner = true,         // owner list
    .parcel = true,        // parcel window
    .bpej = true,          // parcels of a BPEJ code
    .parcelStats = true,   // parcel statistics of the territory
    .lvSummary = true,     // LV summary
    .lv = true,            // LV extract
    .lvComparison = true,  // LV comparison of the two loaded versions
};

// The session's loaded data, read-only; the LV indexes of each set are
// built on first use after a load.
class SessionData : public results::DataView {
 public:
  explicit SessionData(const Session& s) : s_(s) {}
  const store::TableSet& sada1() const override { return s_.sada1; }
  const store::TableSet& sada2() const override { return s_.sada2; }
  const store::LvIndexes& indexes1() const override { return cache1_.get(s_.sada1); }
  const store::LvIndexes& indexes2() const override { return cache2_.get(s_.sada2); }
  const store::CodeListCollection& colCiselniky() const override { return s_.colCiselniky; }
  const store::CodeListCollection& colCiselniky1() const override { return s_.colCiselniky1; }
  const store::Table& matTypyPrav() const override { return s_.matTypyPrav; }
  const store::TerritoryState& territory() const override { return s_; }
  results::HeaderTexts headerTexts() const override;
  std::filesystem::path reportFolder() const override;
  std::shared_ptr<const store::Places> places() const override { return s_.places; }
  std::string platformCode() const override { return s_.strPlatformaOS; }
  const std::vector<std::string>& parcelPrefixes() const override { return s_.strPredponyParcel; }
  std::uint64_t generation() const override { return s_.loadGeneration; }

 private:
  const Session& s_;
  mutable store::LvIndexCache cache1_, cache2_;
};

// Whether a result window's answer is empty (results::EmptyAnswer): it has
// said so, and is not to be shown.
bool answeredEmpty(const QWidget* window);

// The navigator of the program over the session, its window slots and the
// shared existence checks.
class ProgramNavigator : public results::Navigator {
 public:
  // `showStatus` shows panel 3 of the status bar after a territory change.
  ProgramNavigator(Session& s, platform::Dialogs& dialogs, std::function<void(const std::string&)> showStatus = {});

  // The context of a new result window.
  results::WindowContext context();
  const SessionData& data() const { return data_; }

  bool opens(results::LinkTarget target) const override { return kOpenedTargets.on(target); }
  void openLv(std::int32_t lv) override;
  void openParcel(const std::string& designation) override;
  void openParcelChoice(const std::vector<std::string>& designations) override;
  void openOwners(int mode, const std::string& key) override;
  void showOwnersShared(const std::string& key) override;
  void openBpejList(std::int32_t code) override;
  void openParcelStatistics() override;
  void openLvSummary(std::int32_t lv) override;
  void openLvComparison(std::int32_t lv) override;
  // The switch of a territory code; afterwards every open window follows
  // whatever is loaded (followTerritory), whichever window asked for it.
  bool makeTerritoryCurrent(std::int64_t territoryCode) override;
  // The loaded territory has changed, or the choice of one ended without
  // a territory: the open windows whose links follow the loaded territory
  // (the windows over all territories) paint them for it at once.
  void followTerritory();

  // Opens a new LV window for an LV (already checked) in a window slot, as
  // a double-click on an LV number in another result window does; nullptr
  // when no slot is free (the user has been told).
  lv::NknForm* openLvInSlot(std::int32_t lv);
  // The menu's one LV extract for an LV (already checked): the open one
  // closes and the extract of this LV is shown ("Výpis LV" of both menus).
  void showLvExtract(std::int32_t lv);
  // The one LV summary window for an LV (already checked), closed and shown
  // anew; the LV is remembered for the double-click openers.
  void showLvSummary(std::int32_t lv);

  // Runs an opening of a window that a double-click (or a link box) asked
  // for: an error while the window is checked, built or shown is reported
  // through ChybaHlaseni with 400 and "Formulář je už zobrazen." (a window
  // already shown gets that text, any other error "Chyba: " and its text),
  // and the program goes on. False when it failed. Every opener of the
  // Navigator interface runs under it.
  bool guarded(const std::function<void()>& open);

  // A drill-down window (any result window with intFrmIndex) in the first
  // free window slot: `make` builds it only when a slot is free (else the
  // user has been told and nullptr comes back); it gets its slot number,
  // frees the slot whenever it closes, and is shown. A window that fails to
  // open is reported (guarded) and frees its slot; nullptr comes back; so
  // does a window whose answer is empty (it has said so), deleted unshown.
  template <class W, class Make>
  W* showInSlot(Make make) {
    W* shown = nullptr;
    guarded([&] {
      const int slot = s_.okna.DejSlotFormulare(dialogs_);
      if (slot == 0) return;
      W* held = nullptr;
      try {
        W* w = make();
        if (answeredEmpty(w)) {  // said, and not shown
          delete w;
          s_.okna.release(slot);
          return;
        }
        holdInSlot(s_.okna, slot, w);
        held = w;
        w->intFrmIndex = slot;
        w->show();
        shown = w;
      } catch (...) {
        s_.okna.release(slot);
        if (held) held->close();
        throw;
      }
    });
    return shown;
  }
  // The one shared window of its kind under its registry name ("psum",
  // "pform" ...): the open one closes, the new one is registered (so that
  // a territory choice closes it) and shown. A window whose answer is empty
  // (results::EmptyAnswer: it has said so) is deleted instead, and the open
  // one stays.
  void showSingle(const std::string& name, QWidget* window);
  // The statistics window of the loaded territory, built anew (the menu's
  // "Statistika parcel v KÚ"); a failure is reported.
  void showParcelStatistics();
  // The shown shared window of that name, or nullptr (also while a closed
  // one waits for its deletion).
  QWidget* shownSingle(const std::string& name) const;

 private:
  Session& s_;
  platform::Dialogs& dialogs_;
  std::function<void(const std::string&)> showStatus_;
  SessionData data_;
  std::map<std::string, QPointer<QWidget>> singles_;
  // The key of the LV summary for the reload test: the LV and the data
  // generation it was filled from.
  std::string summaryKey(std::int32_t lv) const;
};

}  // namespace velan::ui
