#pragma once
// The navigator: how a result window opens another window. Windows never
// include each other; they ask the navigator, which the program implements
// once (main/navigator.h) over the session, the window slots and the shared
// existence checks. Every opener checks its key first (the messages of
// session/shared_checks.h) and opens nothing when the check fails.
//
// A target whose window is not built yet answers opens() with false; its
// links stay unpainted and its openers do nothing. Each later window turns
// its own target on in the implementation.
#include <cstdint>
#include <string>
#include <vector>

#include "results/links.h"

namespace velan::results {

class Navigator {
 public:
  virtual ~Navigator() = default;

  // Whether links to the target are painted and answered.
  virtual bool opens(LinkTarget target) const = 0;

  // The LV extract of an LV of the current territory, in a new window.
  virtual void openLv(std::int32_t lv) = 0;
  // The parcel window of a designation ("st.12/3").
  virtual void openParcel(const std::string& designation) = 0;
  // A choice of parcels: the user picks one designation, which opens.
  virtual void openParcelChoice(const std::vector<std::string>& designations) = 0;
  // The owner list of a search: mode 1 surname or name, 2 birth number or
  // IČO, with its key.
  virtual void openOwners(int mode, const std::string& key) = 0;
  // The one shared owner list (the window of the menu's searches) for a
  // surname or name: an open one that holds this search comes to the
  // front, otherwise it shows the new search. A navigator without a shared
  // list opens a new one.
  virtual void showOwnersShared(const std::string& key) { openOwners(1, key); }
  // The parcels of a BPEJ code.
  virtual void openBpejList(std::int32_t code) = 0;
  // The parcel statistics of the current territory.
  virtual void openParcelStatistics() = 0;
  // The summary of an LV.
  virtual void openLvSummary(std::int32_t lv) = 0;
  // The comparison of an LV in the two loaded versions.
  virtual void openLvComparison(std::int32_t lv) = 0;
  // Makes another territory (its six-digit code) current in the version
  // mode the user chose, through that mode's version dialog, without
  // closing a window. A cancelled dialog or a territory without a version
  // leaves no territory chosen (the tables stay); a load that fails is
  // reported and the territory loaded before stays. True when the territory
  // is current afterwards.
  virtual bool makeTerritoryCurrent(std::int64_t territoryCode) = 0;
};

// The targets that the navigator opens, as switches for the painters.
LinkTargets openedTargets(const Navigator& navigator);

// Opens what a link asks for: a choice of parcels goes to openParcelChoice,
// an owner request to openOwners and so on. Nothing happens for a target
// the navigator does not open.
void follow(Navigator& navigator, const LinkRequest& request, std::int32_t lv = 0);

}  // namespace velan::results
