// The right types read once from the embedded TYPRAV list.
#include "codelists.h"

namespace velan::vfkgen {

namespace {

// Items of a data line split at ";" outside quotes, the quotes removed.
std::vector<std::string> items(std::string_view line) {
  std::vector<std::string> r(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ';' && !quoted) r.emplace_back();
    else r.back() += c;
  }
  return r;
}

}  // namespace

const std::map<std::string, RightType>& rightTypes() {
  static const std::map<std::string, RightType> types = [] {
    std::map<std::string, RightType> m;
    for (const auto& cl : codeListBlocks()) {
      if (cl.name != "TYPRAV") continue;
      std::string_view t = cl.text;
      std::size_t start = t.find('\n');
      while (start != std::string_view::npos) {
        std::size_t nl = t.find('\n', start + 1);
        auto it = items(t.substr(start + 1, nl == std::string_view::npos ? std::string_view::npos : nl - start - 1));
        // &DTYPRAV;KOD;TPR_KOD;NAZEV;VLASTNICTVI;PRO_OS;PRO_NEMOVITOST;K_NEMOVITOSTI;PLATNOST_OD;SEKCE;...
        if (it.size() > 9) m[it[1]] = {it[3], it[9]};
        start = nl;
      }
    }
    return m;
  }();
  return types;
}

}  // namespace velan::vfkgen
