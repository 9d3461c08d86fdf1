#pragma once
// A sandbox as a container may set one up: a piece of a test run in a child
// process whose calls of one system call (openat2, flock, ...) the system
// refuses with a given error number (a seccomp filter), whatever they name;
// every other call goes through. The child gives back what the piece
// returned ("výjimka: <what>" when it threw; a note in parentheses when the
// filter could not be set).
//
//   const std::string said = velan::testing::withOpenat2Refused(EPERM, [&] { return read(); });
//   const std::string told = velan::testing::withCallRefused(SYS_flock, ENOLCK, [&] { return import(); });
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "support/other_user.h"

namespace velan::testing {

// The system call numbered `call` refused with `error`.
inline std::string withCallRefused(long call, int error, const std::function<std::string()>& piece) {
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
  constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#else
  constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return saidInChild(
      [&] {
        return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
               ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
      },
      "(no filter)", piece);
#else
  (void)call, (void)error, (void)piece;
  return "(no filter)";
#endif
}

inline std::string withOpenat2Refused(int error, const std::function<std::string()>& piece) {
#ifdef SYS_openat2
  return withCallRefused(SYS_openat2, error, piece);
#else
  (void)error, (void)piece;
  return "(no filter)";
#endif
}

}  // namespace velan::testing
