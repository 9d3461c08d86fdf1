// Times the key-index sorts on one million keys: all equal and random, as
// texts (IDs and codes) and as numbers (LV numbers). Prints one line a case
// and checks each result (ascending keys, permutation in step).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "store/sorting.h"

using namespace velan::store;

namespace {

// Size of every key vector and the number of binary-search probes.
constexpr int kKeys = 1'000'000;

// A result passes when keys never descend (equal neighbours pass), each record number lies in
// 1..size and is met once, and the key at each position equals the original key at that record
// number less one. So records are 1-based positions in the input, and `seen` has one extra slot so
// that r can index it directly.
template <class K>
bool checked(const KeyIndex<K>& index, const std::vector<K>& original) {
  std::vector<char> seen(original.size() + 1, 0);
  for (int k = index.low(); k <= index.high(); ++k) {
    if (k > index.low() && index.key(k) < index.key(k - 1)) return false;
    const std::int32_t r = index.record(k);
    if (r < 1 || r > static_cast<int>(original.size()) || seen[r]) return false;
    seen[r] = 1;
    if (!(original[r - 1] == index.key(k))) return false;
  }
  return true;
}

// Each of the three rounds sorts a fresh copy of the keys, so no round starts from sorted input.
// Only the sort call is timed, not the copy or the check, and the shortest round is reported.
template <class K, class SortFn>
void run(const char* name, const std::vector<K>& keys, SortFn sort) {
  // One billion seconds, so the first round always replaces it.
  double best = 1e9;
  bool ok = true;
  for (int round = 0; round < 3; ++round) {
    KeyIndex<K> index;
    index.keys = keys;
    const auto start = std::chrono::steady_clock::now();
    sort(index);
    const auto stop = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(stop - start).count());
    // Once a round fails, later rounds are still timed but no longer checked.
    ok = ok && checked(index, keys);
  }
  std::printf("%-34s %9d keys  %8.3f s  %s\n", name, static_cast<int>(keys.size()), best, ok ? "ok" : "WRONG");
  // The first wrong case ends the program with status 1, so the cases after it do not run.
  if (!ok) std::exit(1);
}

}  // namespace

int main() {
  // Line buffering makes each result appear as soon as it is printed, even when output goes to a
  // pipe or file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A fixed seed makes every run sort the same keys.
  std::mt19937_64 gen(20260101);
  std::vector<std::string> equalText(kKeys, "12345"), randomText(kKeys), idText(kKeys);
  std::vector<double> equalNum(kKeys, 512.0), randomNum(kKeys);
  std::vector<std::int32_t> equalInt(kKeys, 77), randomInt(kKeys);
  // Values from 1 to 99,999,999,999 give texts of 1 to 11 digits.
  std::uniform_int_distribution<std::int64_t> id(1, 99'999'999'999LL);
  std::uniform_int_distribution<int> lv(1, 5000);
  for (int i = 0; i < kKeys; ++i) {
    randomText[i] = std::to_string(id(gen));
    randomNum[i] = lv(gen);
    // Only the low 32 bits of the 64-bit draw are kept, so negative keys occur too.
    randomInt[i] = static_cast<std::int32_t>(gen());
  }
  // IDs in ascending numeric order, as the exchange files deliver them.
  for (int i = 0; i < kKeys; ++i) idText[i] = std::to_string(1'000'000'000LL + 7LL * i);

  std::printf("best of 3 rounds\n");
  // The generic lambdas let one `run` template serve each key type; each sort gets the whole
  // index.
  run("text, all equal", equalText, [](auto& x) { SortStrIdx(x); });
  run("text, random 1..11 digits", randomText, [](auto& x) { SortStrIdx(x); });
  run("text, IDs in numeric order", idText, [](auto& x) { SortStrIdx(x); });
  run("double, all equal", equalNum, [](auto& x) { SortDblIdx(x); });
  run("double, random LV numbers 1..5000", randomNum, [](auto& x) { SortDblIdx(x); });
  run("int32, all equal", equalInt, [](auto& x) { SortLngIdx(x); });
  run("int32, random", randomInt, [](auto& x) { SortLngIdx(x); });

  // One million binary searches in the sorted random texts.
  StrKeyIndex index;
  index.keys = randomText;
  SortStrIdx(index);
  const auto start = std::chrono::steady_clock::now();
  long found = 0;
  // 7919 has no factor 2 or 5, so i*7919 mod 1,000,000 visits every key exactly once in scattered
  // order. The product is formed in long long because 999,999*7919 is about 7.9e9, past int. A
  // non-negative result counts as found.
  for (int i = 0; i < kKeys; ++i)
    found += BinSearchStr(index, randomText[static_cast<std::size_t>((i * 7919LL) % kKeys)]) >= 0;
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %9d probes  %8.3f s  %s\n", "BinSearchStr, present keys", kKeys, t, found == kKeys ? "ok" : "WRONG");
  // Status 1 unless every probe found its key.
  return found == kKeys ? 0 : 1;
}
