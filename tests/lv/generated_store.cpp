/*
 * Each helper here only forwards to the shared test support, so the LV tests reuse its splitting,
 * application object and generated store.
 */
#include "generated_store.h"

#include "support/qt_application.h"
#include "support/truth_testing.h"

namespace velan::lv::testing {

std::vector<std::string> split(const std::string& s, char sep) { return store::testing::splitText(s, sep); }

void ensureApplication() { velan::testing::testApplication(); }

GeneratedStore& generatedStore() { return velan::testing::generatedStore({400, 5}); }

}  // namespace velan::lv::testing
