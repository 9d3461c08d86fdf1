/*
 * Gives the owner tests their shared generated store and the helpers they check against.
 * `ownersStore` builds the store once, with its program folder, `cesty.dat`, installed code lists
 * and a `VerzeKU.txt` naming every territory at the built version. `set` and `ix` load a
 * territory's tables on first use and keep them with their index cache. The name helpers turn
 * truth rows into the identities and sort names that the owner windows should show.
 */
#include "owners_store.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/collation.h"
#include "platform/text.h"
#include "results/owner_name.h"
#include "store/loader.h"
#include "support/truth_testing.h"

namespace velan::owners::testing {

namespace fs = std::filesystem;

// A linear scan of the truth rows: field 0 is the kind and field 1 the territory. An empty `ku`
// keeps every row of the kind.
std::vector<Fields> OwnersStore::facts(const std::string& kind, const std::string& ku) const {
  std::vector<Fields> out;
  for (const Fields& f : truth)
    if (f[0] == kind && (ku.empty() || f[1] == ku)) out.push_back(f);
  return out;
}

// `operator[]` makes an empty slot the first time a code is asked for. The tables are then read
// once and kept, so later calls return the same set.
const store::TableSet& OwnersStore::set(const std::string& ku) {
  auto& slot = loaded_[ku];
  if (!slot) {
    slot = std::make_unique<Loaded>();
    store::NactiVerziKU(slot->set, 1, std::stoll(ku), built.version, false, {built.root, built.root});
  }
  return slot->set;
}

// Calls `set` first so that `loaded_[ku]` is filled before it is dereferenced.
const store::LvIndexes& OwnersStore::ix(const std::string& ku) {
  set(ku);
  return loaded_[ku]->cache.get(loaded_[ku]->set);
}

OwnersStore& ownersStore() {
  // Built once per test program and never freed; every later call returns the same store.
  static OwnersStore* g_store = nullptr;
  if (g_store) return *g_store;
  velan::testing::GeneratedStore& gen = velan::testing::generatedStore({300, 7, 3});
  g_store = new OwnersStore(gen);
  OwnersStore& g = *g_store;
  for (const Fields& f : g.truth)
    if (f[0] == "SUBJ") g.subjects[f[1]] = f;
  for (std::int64_t code : g.built.territories) g.territories.push_back(std::to_string(code));
  // The program folder: "cesty.dat" names the store, whose data folder gets
  // the installed code lists.
  g.program = gen.dir / "program";
  fs::create_directories(g.program);
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", g.built.dataFolder / "cisel.dat",
                fs::copy_options::overwrite_existing);
  std::ofstream(g.program / "cesty.dat") << g.built.root.string() << "\r\n";
  // One line per territory, "code version" ended by CRLF. A test rewrites the six characters after
  // "610003 " to fake a newer version.
  std::ofstream(g.built.dataFolder / "VerzeKU.txt") << [&] {
    std::string lines;
    for (const std::string& ku : g.territories) lines += ku + " " + g.built.version + "\r\n";
    return lines;
  }();
  return g;
}

// For "Jan Král Ph.D." the words are Jan, Král, Ph.D.; `last` drops from 2 to 1, giving Král and
// Jan. A one-word name gives an empty first name.
TruthName truthName(const std::string& name) {
  static const std::vector<std::string> after = {"CSc.", "Ph.D.", "DiS.", "MBA"};
  const std::vector<std::string> words = store::testing::splitText(name, ' ');
  std::size_t last = words.size() - 1;
  if (last > 0 && std::find(after.begin(), after.end(), words[last]) != after.end()) --last;
  return {words[last], last > 0 ? words[last - 1] : ""};
}

std::string shownIdentity(const OwnersStore& g, const Fields& subject) {
  if (subject[2] != "BSM") return subject[5];
  const auto p = g.subjects.find(subject[6]);
  // A joint ownership (BSM) shows the birth number of the subject named in its field 6. An unknown
  // partner gives "".
  return p == g.subjects.end() ? "" : p->second[5];
}

std::string orderName(const OwnersStore& g, const std::string& kind, const std::string& identity,
                      const std::string& key) {
  if (kind == "OPO") return platform::trim(platform::leftChars(key, results::kNameKeyLength));
  for (const auto& [id, s] : g.subjects) {
    if (kind == "OFO" && (s[2] != "OFO" || s[5] != identity)) continue;
    if (kind == "SJM" && (s[2] != "BSM" || shownIdentity(g, s) != identity)) continue;
    const Fields* person = &s;
    if (kind == "SJM") person = &g.subjects.at(s[6]);
    const TruthName n = truthName((*person)[4]);
    // The first name is cut so that it fills the key length left after the surname's letters.
    return n.surname + " " + platform::leftChars(n.first, results::kNameKeyLength - platform::charCount(n.surname));
  }
  // No matching subject fails the test and returns an empty name.
  ADD_FAILURE() << "no subject " << kind << " " << identity;
  return {};
}

void expectCzechOrder(const std::vector<std::pair<std::string, std::string>>& rows) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& [a, na] = rows[i - 1];
    const auto& [b, nb] = rows[i];
    const int c = platform::compareCzech(a, b);
    EXPECT_LE(c, 0) << "row " << i << ": " << a << " before " << b;
    // Rows of equal names are compared by number only when both numbers are present.
    if (c == 0 && !na.empty() && !nb.empty()) {
      EXPECT_LE(std::stoll(na), std::stoll(nb)) << "row " << i << ": " << a;
    }
  }
}

}  // namespace velan::owners::testing
