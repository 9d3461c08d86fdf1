#include "import/vfk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "import/vfk_reader.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/folder.h"

namespace velan::import {

namespace {

// Why a file cannot be opened, from the system's error number.
std::string openFailure(const std::filesystem::path& path, int error) {
  const std::string name = "Soubor " + path.string();
  switch (error) {
    case ENOENT:
    case ENOTDIR: return name + " neexistuje.";
    case ELOOP: return name + " nelze otevřít: jeho cesta vede smyčkou symbolických odkazů.";
    case EACCES:
    case EPERM: return name + " nelze číst: chybí oprávnění ke čtení.";
    case ENAMETOOLONG: return name + " nelze otevřít: jeho cesta je příliš dlouhá.";
    default: return name + " nelze otevřít.";
  }
}

// A path that is not a regular file.
std::string notRegularFile(const std::filesystem::path& path, mode_t mode) {
  const char* what = S_ISDIR(mode)    ? "adresář"
                     : S_ISFIFO(mode) ? "pojmenovaná roura"
                     : S_ISSOCK(mode) ? "soket"
                     : (S_ISCHR(mode) || S_ISBLK(mode)) ? "zařízení"
                                                         : "zvláštní soubor";
  return path.string() + " není soubor, ale " + what + "; importovat lze jen soubor .VFK.";
}


}  // namespace

std::string vfkFileProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return openFailure(path, errno);
  if (!S_ISREG(st.st_mode)) return notRegularFile(path, st.st_mode);
  if (::access(path.c_str(), R_OK) != 0) return openFailure(path, errno);
  return {};
}

std::unique_ptr<VfkData::Source> mapVfkFile(const std::filesystem::path& path) {
  auto source = std::make_unique<VfkData::Source>();
  // Only a regular file (links followed) is read. The file is opened without
  // waiting, so that a named pipe or a device cannot hold the import, and is
  // tested again once open, for it may have been replaced meanwhile.
  if (const std::string problem = vfkFileProblem(path); !problem.empty()) failVfk(problem);
  struct stat st {};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) failVfk(openFailure(path, errno));
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    failVfk(notRegularFile(path, st.st_mode));
  }
  try {
    // A user may write the file in place, and put its time back.
    source->mapped = std::make_unique<platform::MappedFile>(fd, platform::Location(path), platform::MappedFile::Pages::AsRead,
                                                            platform::MappedFile::Writes::InPlace);
  } catch (const platform::FileError&) {
    failVfk(platform::cannotReadText(platform::Location(path)));
  }
  return source;
}

}  // namespace velan::import
