#include "results/window_context.h"

namespace velan::results {

std::string boxText(const std::string& code, const std::string& name) { return code + "    " + name; }

}  // namespace velan::results
