#pragma once
// What a command that changes the store says when it cannot hold the import
// lock of the data root (store::ImportLock): another run holds it, or the
// lock file cannot be opened or made.
#include <string>
#include <string_view>

#include "platform/folder.h"
#include "store/import_lock.h"

namespace velan::import {

// The refusal of a command whose lock `lock` of the data root `root` was
// not taken; `after` (on a line of its own) says what the user is to do
// when another run holds it.
std::string importLockRefusal(const store::ImportLock& lock, const platform::Location& root,
                              std::string_view after);

}  // namespace velan::import
