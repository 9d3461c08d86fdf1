#pragma once
// A fresh folder of the test's own under the system's temporary folder,
// removed with its content when the object goes. Its name is new to this
// run (the process number, a counter and a random part), so no file of an
// earlier run that had the same process number is ever found in it.
//
//   const velan::testing::TempFolder tmp;
//   std::ofstream(tmp.path() / "seznam.txt") << "12\r\n";
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace velan::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (;;) {
      path_ = std::filesystem::temp_directory_path() / ("velan-test-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
      if (std::filesystem::create_directories(path_)) break;
    }
  }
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
