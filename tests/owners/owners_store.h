#pragma once
// A generated store of three territories (built once per test program)
// with its ground truth, for the owner windows' tests: subjects, ownership
// rows and parcels per territory, each territory's table set loaded on
// first use, and a program folder whose "cesty.dat" names the store.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/lv_indexes.h"
#include "store/table_set.h"
#include "support/generated_store_testing.h"

namespace velan::owners::testing {

using velan::testing::Fields;

struct OwnersStore {
  explicit OwnersStore(velan::testing::GeneratedStore& g)
      : built(g.built), truth(g.truth), typy(g.typy), lists(g.lists) {}
  const store::testing::BuiltStore& built;
  const std::vector<Fields>& truth;
  const store::Table& typy;
  const store::CodeListCollection& lists;
  std::filesystem::path program;
  std::map<std::string, Fields> subjects;  // SUBJ facts by subject ID
  std::vector<std::string> territories;    // six-digit codes

  // Facts of a kind ("OWN", "PAR" ...), of one territory when `ku` is given.
  std::vector<Fields> facts(const std::string& kind, const std::string& ku = "") const;
  const store::TableSet& set(const std::string& ku);
  const store::LvIndexes& ix(const std::string& ku);

 private:
  struct Loaded {
    store::TableSet set;
    store::LvIndexCache cache;
  };
  std::map<std::string, std::unique_ptr<Loaded>> loaded_;
};

OwnersStore& ownersStore();

// Surname and first name of a natural person's truth name ("Ing. arch.
// Dáša Ťoupalíková", "Jan Král Ph.D."): the last word that is no title
// after the name, and the word before it.
struct TruthName {
  std::string surname, first;
};
TruthName truthName(const std::string& name);

// The ground truth's identity of a subject as the owner windows show it
// (a joint ownership: its first partner's birth number).
std::string shownIdentity(const OwnersStore& g, const Fields& subject);

// The name by which the owner windows put an owner's rows in order, from
// the truth: a natural person's surname and first name, a joint
// ownership's first partner's (at most the name key's 20 letters); a legal
// person by `key`, its rows' name key (the beginning of its shown name).
std::string orderName(const OwnersStore& g, const std::string& kind, const std::string& identity,
                      const std::string& key);

// Rows given as (name, number) stand in Czech alphabetical order of their
// names, the rows of one name in the order of their numbers (LV or
// territory).
void expectCzechOrder(const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace velan::owners::testing
