/*
 * Finds the territory folders under the open data folder that the running user may not write into
 * or enter, and builds the refusal text for them. Each code's folder is opened through the data
 * folder's descriptor, judged by the platform's rights check, and paired with advice chosen by its
 * owner.
 */
#include "store/write_protection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/descriptor.h"
#include "platform/file_messages.h"

namespace velan::store {

namespace {

// What the user does about a folder that denies a right: its owner gives
// the right back; anyone else asks the owner.
std::string adviceOn(const platform::Folder& folder, const struct stat& st) {
  // Compared with the effective user, so the advice fits the identity the kernel judges.
  if (st.st_uid == ::geteuid())
    return "Adresář je váš: právo zápisu mu vraťte příkazem chmod u+w " + folder.path().string() + ".";
  return "Adresář patří uživateli " + platform::userName(st.st_uid) +
         ": právo zápisu do něj vám může vrátit jen on (nebo správce), požádejte jej o to.";
}

}  // namespace

std::vector<ProtectedTerritory> writeProtectedTerritories(const platform::Folder& data,
                                                          const std::vector<std::string>& codes) {
  std::vector<ProtectedTerritory> found;
  for (const std::string& code : codes) {
    platform::Descriptor fd(::openat(data.fd(), code.c_str(), platform::kFolderOnTheWayFlags));
    struct stat st {};
    // A code whose folder cannot be opened or examined is skipped, never reported.
    if (!fd.isOpen() || ::fstat(fd.fd(), &st) != 0) continue;
    const platform::Folder folder(std::move(fd), data.path() / code);
    if (const auto lacking = platform::rightLackingOn(folder, {W_OK, X_OK}))
      found.push_back({code, *lacking, adviceOn(folder, st)});
  }
  return found;
}

std::string writeProtectedText(std::string_view lead, const std::vector<ProtectedTerritory>& folders) {
  std::string text(lead);
  // Each folder adds two CRLF-separated lines: its code with the missing right, then the advice.
  for (const ProtectedTerritory& f : folders)
    text += "\r\nKatastrální území " + f.code + ": " + f.lacking + ".\r\n" + f.advice;
  return text;
}

}  // namespace velan::store
