#include "import/import_lock.h"
#include "platform/file_messages.h"
#include "platform/resolve.h"

#include <cerrno>

namespace velan::import {

std::string importLockRefusal(const store::ImportLock& lock, const platform::Location& root,
                              std::string_view after) {
  const platform::Location file = root / "import.lock";
  if (lock.busy())
    return "Do databáze právě importuje data jiný běh programu (zámek " + file.string() + ").\r\n" +
           std::string(after);
  // A lock refused as unsupported (flock gives EOPNOTSUPP where the file
  // system has no locks at all, ENOLCK where its lock service is missing) is
  // the file system's.
  const bool noLocks = lock.error() == ENOLCK || lock.error() == EOPNOTSUPP;
  const int error = noLocks ? ENOLCK : lock.error();
  // A lock file that stands there and may not be read is another user's.
  const bool standing = (error == EACCES || error == EPERM) && !platform::nothingAt(file);
  std::string why =
      platform::failureReason(standing ? platform::FileAction::Read : platform::FileAction::Open, file, error) + ".";
  if (error == ELOOP) why += "\r\nProgram do svých souborů přes odkazy nezapisuje; odkaz odstraňte.";
  if (noLocks)
    why += "\r\nBez zámku nelze zajistit, aby databázi neměnily dva běhy programu najednou, a proto ji program "
           "nemění. Připojte disk se zamykáním souborů, nebo dejte datový adresář " +
           root.string() + " na systém souborů, který zámky podporuje (a uveďte jej v souboru cesty.dat).";
  return "Zámek importu " + file.string() + (standing ? " nelze otevřít: " : " nelze vytvořit: ") + why;
}

}  // namespace velan::import
