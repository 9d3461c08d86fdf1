#pragma once
// A change made to a file until its change time has moved: the system sets
// that time from a clock that ticks in steps of a few milliseconds, so a
// change in the step the file was written or mapped in may leave the time
// as it was. `undo` takes back a change that left it so, before the next
// try.
//
//   changeUntilTimeMoves(file, [&] { fs::create_hard_link(file, second); },
//                        [&] { fs::remove(second); });
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace velan::testing {

inline void changeUntilTimeMoves(const std::filesystem::path& file, const std::function<void()>& change,
                                 const std::function<void()>& undo = {}) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    change();
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) return;
    if (undo) undo();
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  FAIL() << "the change time of " << file << " did not move";
}

}  // namespace velan::testing
