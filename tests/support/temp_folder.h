#pragma once
// Temporary folders of a test's (or a benchmark's) own under the system's
// temporary folder. Each name is new (mkdtemp: the prefix and six random characters, the
// folder made at once), so two runs of the tests on one machine, or a file
// that an earlier run left, never meet.
//
//   const velan::testing::TempFolder tmp;               // removed when it goes
//   std::ofstream(tmp.path() / "seznam.txt") << "12\r\n";
//
//   const fs::path dir = velan::testing::newTempFolder("velan-table-");  // the caller removes it
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace velan::testing {

// A new empty folder `prefix` + six random characters under the system's
// temporary folder. mkdtemp makes it the owner's alone; it is then opened
// as far as the umask lets a new folder be, as a folder made otherwise is,
// so that the pieces of tests run as another user enter it.
inline std::filesystem::path newTempFolder(const std::string& prefix = "velan-test-") {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(name.c_str(), 0777 & ~mask);
  return name;
}

// A new folder (newTempFolder) removed with its content when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "velan-test-") : path_(newTempFolder(prefix)) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velan::testing
