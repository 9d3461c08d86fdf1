/*
 * Asks questions in the modal FrmDotaz window, with the normal pointer shown, returning its
 * answer.
 */
#include "main/app_dialogs.h"

#include "main/frm_dotaz.h"

namespace velan::ui {

int AppDialogs::question(std::string_view caption, std::string_view text) {
  const platform::NormalPointer pointer;
  FrmDotaz dlg(owner());
  return dlg.ask(platform::toQString(caption), platform::toQString(text));
}

}  // namespace velan::ui
