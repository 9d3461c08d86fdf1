#pragma once
// One generated territory built into a store and loaded as table set 1,
// shared by the LV tests of this folder (built once per test run).
#include <string>
#include <vector>

#include "support/generated_store_testing.h"

namespace velan::lv::testing {

using velan::testing::Fields;
using velan::testing::GeneratedStore;

// The territory of the LV tests: 400 parcels, seed 5.
GeneratedStore& generatedStore();

// The application object of the window tests (made once when none exists).
void ensureApplication();

std::vector<std::string> split(const std::string& s, char sep);

}  // namespace velan::lv::testing
