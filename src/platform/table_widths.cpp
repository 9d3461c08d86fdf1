#include "platform/table_widths.h"

#include <algorithm>
#include <cstddef>

namespace velan::platform {

namespace {

// Room beyond the whole widths: each column gets the larger of its whole
// width and its weight's share, the shares taken from what the columns
// held at their whole width leave.
std::vector<double> spreadRoom(const std::vector<double>& whole, const std::vector<ColumnWant>& wants,
                               double table) {
  const std::size_t n = whole.size();
  std::vector<double> w = whole;
  std::vector<bool> held(n, false);
  for (std::size_t c = 0; c < n; ++c) held[c] = wants[c].weight <= 0.0;
  for (;;) {
    double rest = table, weights = 0.0;
    for (std::size_t c = 0; c < n; ++c) {
      if (held[c]) rest -= whole[c];
      else weights += wants[c].weight;
    }
    if (weights <= 0.0) return w;
    const double unit = std::max(0.0, rest) / weights;
    bool more = false;
    for (std::size_t c = 0; c < n; ++c)
      if (!held[c] && wants[c].weight * unit < whole[c]) held[c] = more = true;
    if (more) continue;
    for (std::size_t c = 0; c < n; ++c) w[c] = held[c] ? whole[c] : wants[c].weight * unit;
    return w;
  }
}

}  // namespace

std::vector<double> shareTableWidth(const std::vector<ColumnWant>& wants, double table, int takesRest) {
  const std::size_t n = wants.size();
  std::vector<double> least(n, 0.0), whole(n, 0.0), w(n, 0.0);
  if (table <= 0.0) return w;
  double leastSum = 0.0, wholeSum = 0.0;
  for (std::size_t c = 0; c < n; ++c) {
    least[c] = std::clamp(wants[c].least, 0.0, table / 2.0);
    whole[c] = std::max(least[c], std::min(wants[c].whole, table));
    leastSum += least[c];
    wholeSum += whole[c];
  }
  const bool taker = takesRest >= 0 && static_cast<std::size_t>(takesRest) < n;
  if (leastSum > table && taker) {
    // The column that takes the rest gives way first: its words break,
    // down to those that never do, and the table is shared as when its
    // words fit.
    const auto t = static_cast<std::size_t>(takesRest);
    const double kept = std::clamp(wants[t].unbroken, 0.0, least[t]);
    leastSum -= least[t] - kept;
    least[t] = kept;
  }
  if (leastSum > table) {
    // The other columns give way, each in proportion to what it can give
    // beyond its words that never break; when even those do not fit, every
    // column is scaled down.
    double can = 0.0, unbroken = 0.0;
    std::vector<double> kept(n, 0.0);
    for (std::size_t c = 0; c < n; ++c) {
      kept[c] = std::clamp(wants[c].unbroken, 0.0, least[c]);
      can += least[c] - kept[c];
      unbroken += kept[c];
    }
    const double over = leastSum - table;
    for (std::size_t c = 0; c < n; ++c)
      w[c] = can >= over ? least[c] - over * (least[c] - kept[c]) / can : table * kept[c] / unbroken;
    return w;
  }
  if (wholeSum <= table) return spreadRoom(whole, wants, table);

  // Whole in turn, the texts that need the least more first; the column
  // that takes the rest is left half the room beyond the least widths, or
  // what it lacks when that is less. A text that would take most of the
  // table is never made whole at the others' cost: such columns come last
  // and share what is left with the rest still short.
  std::vector<std::size_t> order;
  for (std::size_t c = 0; c < n; ++c)
    if (whole[c] > least[c] && static_cast<int>(c) != takesRest) order.push_back(c);
  const auto most = [&](std::size_t c) { return whole[c] > table * 0.75; };
  // Captions alone come after the texts: they break before a text does.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (wants[a].captionOnly != wants[b].captionOnly) return wants[b].captionOnly;
    if (most(a) != most(b)) return most(b);
    return whole[a] - least[a] < whole[b] - least[b];
  });
  w = least;
  double rest = table - leastSum;
  const double takerLacks = taker ? whole[static_cast<std::size_t>(takesRest)] - least[static_cast<std::size_t>(takesRest)] : 0.0;
  double budget = rest - std::min(rest / 2.0, takerLacks);
  std::size_t k = 0;
  for (; k < order.size() && !most(order[k]) && whole[order[k]] - least[order[k]] <= budget; ++k) {
    budget -= whole[order[k]] - least[order[k]];
    rest -= whole[order[k]] - least[order[k]];
    w[order[k]] = whole[order[k]];
  }
  // When a text stays short, the room the captions alone would take goes
  // to the texts still short, in proportion to what they lack.
  double lack = 0.0, freed = 0.0;
  for (std::size_t i = k; i < order.size(); ++i) {
    if (wants[order[i]].captionOnly) freed += whole[order[i]] - least[order[i]];
    else lack += whole[order[i]] - least[order[i]];
  }
  freed = std::min({freed, lack, rest});
  for (std::size_t i = k; i < order.size() && freed > 0.0; ++i)
    if (!wants[order[i]].captionOnly) w[order[i]] += freed * (whole[order[i]] - least[order[i]]) / lack;
  rest -= freed;
  // What is left goes to the column that takes the rest, up to its whole
  // width, then to the columns still short, in proportion to what they lack.
  if (taker) {
    const auto t = static_cast<std::size_t>(takesRest);
    const double more = std::min(rest, whole[t] - least[t]);
    w[t] += more;
    rest -= more;
  }
  lack = 0.0;
  for (std::size_t i = k; i < order.size(); ++i) lack += whole[order[i]] - w[order[i]];
  for (std::size_t i = k; i < order.size() && lack > 0.0; ++i)
    w[order[i]] += rest * (whole[order[i]] - w[order[i]]) / lack;
  return w;
}

}  // namespace velan::platform
