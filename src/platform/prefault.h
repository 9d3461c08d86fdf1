#pragma once
// Memory mapped before it is written.
#include <cstddef>

namespace velan::platform {

// Maps the pages of a memory range that is about to be written in one call,
// instead of one page fault at a time (a hint; nothing happens where the
// system cannot do it).
void prefaultMemory(void* p, std::size_t bytes);

}  // namespace velan::platform
