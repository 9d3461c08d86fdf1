// Feeds arbitrary bytes to the exchange-file reader and, when a file is
// accepted, splits it and reads every field of every record. A refused file
// must end with a VfkError; nothing else may escape, crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_reader.h"

using namespace velan::import;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  HeadlessProgress progress(nullptr, false);
  NullProtocol protocol;
  VfkReadOptions options;
  options.maxLineBytes = 1 << 16;
  // The answer to the missing-block questions comes from the input's length.
  options.askContinue = [size](std::string_view, std::string_view) { return size % 2 == 0; };
  try {
    auto data = readVfkBytes(std::string(reinterpret_cast<const char*>(bytes), size), "fuzz.vfk", progress,
                             protocol, options);
    TerritorySplit split(*data, progress, protocol);
    std::size_t sink = 0;
    for (int b = 1; b <= block::kCount; ++b) {
      const VfkBlock& blk = data->block(b);
      for (std::size_t r = 0; r < blk.size(); ++r) {
        for (const auto& f : blk.record(r)) sink += f.size();
        std::string stored;
        for (int c = 0; c <= blk.lastField(); ++c) blk.appendStored(r, c, stored);
        sink += stored.size() + split.territoryList(b, static_cast<std::uint32_t>(r)).size();
        sink += blk.key(r, 0) & 1;
      }
      for (std::size_t t = 0; t < split.territories().size(); ++t) sink += split.records(t, b).size();
    }
    if (sink == 0xFFFFFFFF) return 1;
  } catch (const VfkError&) {
  }
  return 0;
}
