#pragma once
// The generated territory in two versions that the tests of this folder
// share (support/generated_store_testing.h): 600 parcels, seed 11.
#include <string>
#include <vector>

#include "support/generated_store_testing.h"
#include "support/truth_testing.h"

namespace velan::compare_lv::testing {

using velan::testing::Fields;
using velan::testing::TwoVersionStore;

inline TwoVersionStore& twoVersionStore() { return velan::testing::twoVersionStore({600, 11}); }

inline std::vector<std::string> split(const std::string& s, char sep) { return store::testing::splitText(s, sep); }

}  // namespace velan::compare_lv::testing
