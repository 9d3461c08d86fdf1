#pragma once
// Folders that refuse a file to another user in each way a file system
// can (a folder missing, one the user may not write, one on the way the
// user may not enter), for the tests of what a writer says when it cannot
// make its file, run as the other user (asOtherUser()).
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_messages.h"
#include "support/temp_folder.h"

namespace velan::testing {

struct RefusingFolders {
  // A place where the file cannot be made, and why (as the messages say it
  // after the file's name).
  struct Refused {
    const char* what;
    std::filesystem::path file;
    std::string why;
  };

  TempFolder tmp;
  std::filesystem::path readOnly, closed;

  RefusingFolders() {
    namespace fs = std::filesystem;
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::perms rx = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
    readOnly = made("jen-cteni", rx);
    closed = made("zavreny", fs::perms::owner_all);
  }

  // A folder `name` of the temporary folder with the rights `rights`.
  std::filesystem::path made(const char* name, std::filesystem::perms rights) const {
    const std::filesystem::path d = tmp.path() / name;
    std::filesystem::create_directory(d);
    std::filesystem::permissions(d, rights);
    return d;
  }

  // Whose the entry is, as the messages say it.
  static std::string owner(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return platform::ownerText(st);
  }

  // The file `name` in each refusing place.
  std::vector<Refused> places(const std::string& name) const {
    return {
        {"a folder that does not exist", tmp.path() / "chybi" / name,
         "adresář " + (tmp.path() / "chybi").string() + " neexistuje"},
        {"a folder of another user's that the user may not write", readOnly / name,
         "chybí právo zápisu do adresáře " + readOnly.string() + " " + owner(readOnly)},
        {"a folder on the way that the user may not enter", closed / "dalsi" / name,
         "chybí právo vstupu do adresáře " + closed.string() + " " + owner(closed)},
    };
  }
};

}  // namespace velan::testing
