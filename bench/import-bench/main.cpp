// A new database from a large exchange file, as the headless store builder
// makes it (`build-store --new`), against `ogrinfo -ro -so -al` on the same
// file in the same run. Prints the time and phases of the import, its peak
// memory and the size of the store it wrote, each against the file's size,
// and the time of ogrinfo.
//
//   import-bench [--file F | --replicate EXPORT N] [--territories N] [--parcels P] [--default-mix] [--keep]
//                [--no-ogrinfo]
//
// Without --file a file of 100 territories of 340 parcels each with the
// record mix of real exports (vfkgen --real-mix, about 400 MB: among others
// the proceedings of other territories' objects that no territory of the
// file stores) is generated into the system's temporary folder first;
// --default-mix generates the generator's smaller default mix instead. The
// protocol line of the records left out is printed with the phases.
// --replicate EXPORT N makes the file of N territories from a real export
// instead (replicate.h: its territories copied N times, IDs and territory
// codes renumbered per copy) in the same folder; EXPORT that is no file is
// looked for among the project's real exchange files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "common/child_run.h"
#include "platform/text.h"
#include "replicate.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace fs = std::filesystem;

namespace {

using Run = velan::bench::ChildRun;

// Runs a shell command, its standard output into `out`.
Run run(const std::string& command, const fs::path& out) { return velan::bench::runChild(command, out); }

std::uintmax_t folderBytes(const fs::path& dir) {
  std::uintmax_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int main(int argc, char** argv) {
  std::string file, exportFile;
  int copies = 0;
  int territories = 100, parcels = 340;
  bool keep = false, ogr = true, realMix = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--file" && i + 1 < argc) file = argv[++i];
    else if (a == "--replicate" && i + 2 < argc) {
      exportFile = argv[++i];
      copies = std::atoi(argv[++i]);
    }
    else if (a == "--territories" && i + 1 < argc) territories = std::atoi(argv[++i]);
    else if (a == "--parcels" && i + 1 < argc) parcels = std::atoi(argv[++i]);
    else if (a == "--default-mix") realMix = false;
    else if (a == "--keep") keep = true;
    else if (a == "--no-ogrinfo") ogr = false;
    else {
      std::cerr << "import-bench [--file F | --replicate EXPORT N] [--territories N] [--parcels P] [--default-mix] "
                   "[--keep] [--no-ogrinfo]\n";
      return 2;
    }
  }
  const fs::path builder = fs::canonical("/proc/self/exe").parent_path() / "build-store";
  if (!fs::exists(builder)) {
    std::cerr << builder << " is not built\n";
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / "velan-import-bench";
  fs::create_directories(dir);
  bool generated = false;
  if (!exportFile.empty()) {
    fs::path source = exportFile;
    if (!fs::exists(source)) source = fs::path(VELAN_SHARED_VFK) / exportFile;
    const fs::path out = dir / ("replicated-" + source.stem().string() + "-x" + std::to_string(copies) + ".vfk");
    std::cout << "copying " << source.string() << " " << copies << " times into " << out.string() << " ...\n";
    try {
      velan::bench::replicateExport(source, copies, out);
    } catch (const std::exception& e) {
      std::cerr << source.string() << ": " << e.what() << "\n";
      return 1;
    }
    file = out.string();
    generated = true;
  } else if (file.empty()) {
    velan::vfkgen::Options o;
    o.out = (dir / ("bench-" + std::to_string(territories) + "x" + std::to_string(parcels) + (realMix ? "-real" : "") +
                    ".vfk"))
                .string();
    o.territories = territories;
    o.parcels = parcels;
    o.realMix = realMix;
    if (!fs::exists(o.out)) {
      std::cout << "generating " << o.out << " ...\n";
      velan::vfkgen::generate(o);
    }
    file = o.out;
    generated = true;
  }
  const double fileMb = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  std::printf("file %s: %.1f MB%s\n", file.c_str(), fileMb,
              !exportFile.empty()       ? " (a real export's territories, copied)"
              : generated && realMix ? " (generated with the record mix of real exports)"
                                     : "");

  // A program folder and a data root with the installed code list, in a
  // folder of this run's own (another run may work beside it).
  const fs::path work = velan::testing::newTempFolder("velan-import-bench-run-");
  const fs::path program = work / "program", root = work / "root";
  fs::create_directories(program);
  fs::create_directories(root / "data");
  std::ofstream(program / "cesty.dat") << root.string() << "\r\n";
  const fs::path source = fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat";
  fs::copy_file(source, root / "data" / "cisel.dat");
  std::ofstream(root / "data" / "cisel1.dat");

  // Nothing left to write back from the generation: the import's own sync
  // waits only for its own files.
  ::sync();
  const fs::path out = work / "build-store.txt";
  const Run b = run("'" + builder.string() + "' --program-dir '" + program.string() + "' --new '" + file + "'", out);
  {
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.find("fáze") != std::string::npos || line.find("území") != std::string::npos) std::printf("  %s\n", line.c_str());
  }
  {
    // The protocol (code page 1250): its line of the records left out.
    std::ifstream in(program / "prot.lst", std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("Z\xE1znamy bez vazby", 0) == 0) std::printf("  %s\n", velan::platform::cp1250ToUtf8(line).c_str());
  }
  if (b.exitCode != 0) {
    std::printf("build-store failed (exit %d), see %s\n", b.exitCode, out.c_str());
    return 1;
  }
  const double storeMb = static_cast<double>(folderBytes(root / "data")) / (1024.0 * 1024.0);
  std::printf("build-store --new: %.2f s, %.1f MB/s\n", b.seconds, fileMb / b.seconds);
  std::printf("peak memory: %.1f MB = %.2f x file (target at most 1.2 x: %s)\n", b.peakMb, b.peakMb / fileMb,
              verdict(b.peakMb <= 1.2 * fileMb));
  std::printf("store: %.1f MB = %.2f x file (target at most 1.0 x: %s)\n", storeMb, storeMb / fileMb,
              verdict(storeMb <= 1.0 * fileMb));

  if (ogr && std::system("command -v ogrinfo > /dev/null 2>&1") == 0) {
    // The driver keeps its own database beside the file; it is built anew
    // for the measurement and removed afterwards.
    const Run o = run("OGR_VFK_DB_OVERWRITE=YES ogrinfo -ro -so -al '" + file + "'", work / "ogrinfo.txt");
    std::printf("ogrinfo -ro -so -al: %.2f s (exit %d), peak memory %.1f MB\n", o.seconds, o.exitCode, o.peakMb);
    std::printf("build-store --new is %.1f x faster (target at least 10 x: %s)\n", o.seconds / b.seconds,
                verdict(o.seconds >= 10 * b.seconds));
    std::error_code ec;
    fs::remove(fs::path(file + ".db"), ec);
    fs::remove(fs::path(file).replace_extension(".db"), ec);
  } else {
    std::printf("ogrinfo: not run\n");
  }
  if (!keep) {
    fs::remove_all(work);
    if (generated) fs::remove(file);
  } else {
    std::printf("kept: %s\n", work.c_str());
  }
  return 0;
}
