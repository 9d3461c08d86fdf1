#include "import/import_lock.h"

#include <cerrno>

#include "platform/files.h"

namespace velan::import {

std::string importLockRefusal(const store::ImportLock& lock, const platform::Location& root,
                              std::string_view after) {
  const platform::Location file = root / "import.lock";
  if (lock.busy())
    return "Do databáze právě importuje data jiný běh programu (zámek " + file.string() + ").\r\n" +
           std::string(after);
  const int error = lock.error();
  // A lock file that stands there and may not be read is another user's.
  const bool standing = (error == EACCES || error == EPERM) && !platform::nothingAt(file);
  std::string why =
      platform::failureReason(standing ? platform::FileAction::Read : platform::FileAction::Open, file, error) + ".";
  if (error == ELOOP) why += "\r\nProgram do svých souborů přes odkazy nezapisuje; odkaz odstraňte.";
  return "Zámek importu " + file.string() + (standing ? " nelze otevřít: " : " nelze vytvořit: ") + why;
}

}  // namespace velan::import
