/*
 * Builds a store from an exchange file by running the import headless. It reads the file, splits
 * it by territory and saves every territory as one version under root/data. It then writes the
 * file's code list and common tables beside that version.
 */
#include "support/import_testing.h"

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::store::testing {

BuiltStore buildStoreFromVfk(const std::filesystem::path& vfk, const std::filesystem::path& root) {
  BuiltStore out;
  out.root = root;
  out.dataFolder = root / std::string(kDataFolderName);
  std::filesystem::create_directories(out.dataFolder);
  const platform::Location stored(out.dataFolder);
  import::HeadlessProgress progress(nullptr, false);
  import::MemoryProtocol protocol;
  // Progress and messages stay in memory, so nothing is shown.
  auto data = import::readVfkFile(vfk, progress, protocol);
  import::TerritorySplit split(*data, progress, protocol);
  import::SplitSource source(*data, split);
  // Every territory of the file is chosen, so all of them are saved.
  auto choices = import::territoryChoices(split);
  out.version = data->versionId();
  import::UlozData(source, {stored, out.version, choices}, protocol, &progress);
  data->writeCodeListFile(stored);
  // Each common table from TYPRAV to OKRESY comes from the file's block of that number.
  for (int n = table_no::TYPRAV; n <= table_no::OKRESY; ++n) {
    const platform::Location path = commonTablePath(stored, n);
    std::filesystem::create_directories(path.path().parent_path());
    writeTableFile(path, data->block(n).table());
  }
  // Territory codes become integers in the order of the choices.
  for (const auto& c : choices) out.territories.push_back(std::stoll(c.code));
  return out;
}

}  // namespace velan::store::testing
