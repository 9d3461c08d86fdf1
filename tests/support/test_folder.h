#pragma once
// The running test's own temporary folder, for helpers that a test calls
// many times for files of its own:
//
//   std::ofstream(velan::testing::currentTestFolder() / "cells.xlsx") << ...;
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_folder.h"

namespace velan::testing {

// The running test's own folder: the same on every call within a test,
// another for each test, all in one new folder of the process's that goes
// when the process ends.
inline const std::filesystem::path& currentTestFolder() {
  static const TempFolder process("velan-tests-");
  static std::map<std::string, std::filesystem::path> folders;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("-");
  for (char& c : name)
    if (c == '/') c = '_';  // a parameterised test's name
  auto [at, made] = folders.try_emplace(name, process.path() / name);
  if (made) std::filesystem::create_directories(at->second);
  return at->second;
}

}  // namespace velan::testing
