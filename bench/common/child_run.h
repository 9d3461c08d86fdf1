#pragma once
// A benchmark's run of a program as its own process: a shell command, its
// output into a file, timed by the wall clock and by the processor time
// and peak memory that the system gives for the child.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace velan::bench {

struct ChildRun {
  int exitCode = -1;
  double seconds = 0;  // wall clock
  double cpu = 0;      // user and system processor time of the child
  double peakMb = 0;   // maximum resident memory of the child
};

// Runs `command` through /bin/sh, its standard output and errors into `out`.
inline ChildRun runChild(const std::string& command, const std::filesystem::path& out) {
  ChildRun r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", (command + " > '" + out.string() + "' 2>&1").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  auto time = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  r.cpu = time(usage.ru_utime) + time(usage.ru_stime);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return r;
}

}  // namespace velan::bench
