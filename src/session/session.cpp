/*
 * Decides server mode by comparing the program folder with the data root after normalising both.
 */
#include "session/session.h"

#include "platform/text.h"

namespace velan::ui {

namespace fs = std::filesystem;

bool Session::serverMode() const {
  std::error_code ec;
  auto normal = [&](const fs::path& p) {
    std::string s = fs::weakly_canonical(p, ec).string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  };
  // Trailing slashes are trimmed and case ignored before comparing.
  return !platform::equalsNoCase(normal(vCestaProgramu), normal(fs::path(strCestaKoren)));
}

}  // namespace velan::ui
