#pragma once
// Links that the program follows where other users write: the configuration
// "cesty.dat" beside the program and the data folder "data" in the data
// root may be symbolic links (set up by whoever installed the program), but
// only links of the user who runs the program or of the administrator
// (root). Another user who may rename entries in such a folder would
// otherwise lead the program to a place of that user's choosing: a private
// store to be replaced, a private file whose first line shows in a message.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Whether a link the program follows may belong to `owner`: the user who
// runs the program, or root.
bool mayLeadTheProgram(uid_t owner);

// Where the entry `p` leads. The folder that holds `p` is taken as it is
// (the program folder, the data root: their paths may lead through links);
// from there `p` and each link it leads to is followed one at a time, and
// so is each link on the way to the folders a link names, every folder
// opened through the one that holds it. Each link is read through what was
// looked at (opened itself, never by its name again), and followed only when
// it belongs to the user or to root (mayLeadTheProgram).
struct LinkEnd {
  // The folder that holds the entry reached (open unless `foreign` or
  // `error`), and the entry's name there.
  Descriptor holder;
  std::string name;
  // The entry reached as messages name it (the links' texts joined as they
  // are), or the link of another user's that was met.
  fs::path shown;
  // The entry reached, or that link, as it stands (a link not followed); a
  // zero st_mode when nothing stands under the name (the holder is open).
  struct stat status {};
  bool foreign = false;
  // The system's error number when the way cannot be followed (a folder on
  // it missing or no folder, too many links).
  int error = 0;
  // The folder on the way that is missing (or is no folder), when that is
  // why the way cannot be followed: where a link leads, the folder as the
  // link names it.
  fs::path missing;
};
LinkEnd followOwnLinks(const fs::path& p);
// The same of the entry `name` of the open folder `from` (the way starts
// there, not at a path).
LinkEnd followOwnLinks(const Folder& from, const std::string& name);

// The entry that a way followed ended at (followOwnLinks), opened as a
// folder without following a link at its end (kFolderBelowFlags), or what
// failed; each caller says a failure in its own words.
struct FolderAtEnd {
  enum class Failure {
    None,         // `fd` is the folder, `status` its status
    ForeignLink,  // the way met a link of another user's (LinkEnd::foreign)
    Way,          // the way could not be followed (LinkEnd::error; wayFailureReason)
    Missing,      // nothing stands at its end
    NoFolder,     // something else stands there, as `status` says
    Refused,      // it could not be opened: `error`, the system's error number
  };
  Failure failure = Failure::None;
  Descriptor fd;
  struct stat status {};
  int error = 0;
};
FolderAtEnd openFolderAtEnd(const LinkEnd& end);

// The folder that `p` names, opened once where it is reached by the rule
// above (the user's or root's links only, each on the way judged), for the
// folders the program holds open: the program folder, the data root, the
// user's own folders. What is made in it takes its own group and rights when
// `shareItsOwn`. Throws FileError: `kind` ("Adresář") and the link of
// another user's met on the way with `rule`; a folder that is missing or
// cannot be opened, naming the folder on the way that is missing.
Folder openFolderByOwnLinks(const fs::path& p, std::string_view rule, bool shareItsOwn);

// Why the way to an entry cannot be followed (`end.error` set), for a
// message on it: "adresář X neexistuje" names the folder that is missing on
// the way, else as failureReason() says it for the entry reached.
std::string wayFailureReason(const LinkEnd& end);

// The refusal of `entry` ("Soubor"/"Adresář" as `kind` says) when it, or a
// link on the way to what it stands for (`at`, whose status is `st`), belongs
// to another user: "<kind> X je symbolický odkaz uživatele N." (or "patří
// uživateli N", "vede k symbolickému odkazu Y uživatele N", "vede k souboru Y
// uživatele N"), then `rule` on a line of its own.
std::string foreignLinkText(std::string_view kind, const fs::path& entry, const fs::path& at, const struct stat& st,
                            std::string_view rule);

}  // namespace velan::platform
