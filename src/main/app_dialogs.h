#pragma once
// The program's dialogs: the Qt dialogs, with the question shown in the
// program's own question window.
#include "platform/qt/dialogs_qt.h"

namespace velan::ui {

class AppDialogs : public platform::QtDialogs {
 public:
  using QtDialogs::QtDialogs;
  int question(std::string_view caption, std::string_view text) override;
};

}  // namespace velan::ui
