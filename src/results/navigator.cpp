/*
 * Connects result windows' links to the navigator: openedTargets asks opens() for each of seven
 * targets to build the painters' switches, and follow passes a request to the matching opener,
 * returning at once for a target the navigator does not open.
 */
#include "results/navigator.h"

#include "platform/values.h"

namespace velan::results {

LinkTargets openedTargets(const Navigator& navigator) {
  LinkTargets t;
  for (LinkTarget target : {LinkTarget::Owner, LinkTarget::Parcel, LinkTarget::Bpej, LinkTarget::ParcelStats,
                            LinkTarget::LvSummary, LinkTarget::Lv, LinkTarget::LvComparison})
    t.set(target, navigator.opens(target));
  return t;
}

void follow(Navigator& navigator, const LinkRequest& q, std::int32_t lv) {
  if (!navigator.opens(q.target)) return;
  // A key that is not empty but does not parse as a number gives LV 0, not the caller's lv.
  const auto number = [&q] {
    const auto v = platform::toLong(q.key);
    return v ? static_cast<std::int32_t>(*v) : 0;
  };
  switch (q.target) {
    case LinkTarget::Owner: navigator.openOwners(q.mode, q.key); break;
    case LinkTarget::Parcel:
      // A choice list takes precedence over a key; with neither, nothing opens.
      if (!q.choices.empty()) navigator.openParcelChoice(q.choices);
      else if (!q.key.empty()) navigator.openParcel(q.key);
      break;
    case LinkTarget::Bpej: navigator.openBpejList(q.mode); break;
    case LinkTarget::ParcelStats: navigator.openParcelStatistics(); break;
    case LinkTarget::LvSummary: navigator.openLvSummary(q.key.empty() ? lv : number()); break;
    case LinkTarget::Lv: navigator.openLv(q.key.empty() ? lv : number()); break;
    case LinkTarget::LvComparison: navigator.openLvComparison(q.key.empty() ? lv : number()); break;
  }
}

}  // namespace velan::results
