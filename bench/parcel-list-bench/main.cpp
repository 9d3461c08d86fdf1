// parcel-list-bench [--parcels N] [--seed S] [--runs R] [--vfk FILE]
//
// Generates one territory of N parcels (default 20 000; or reads FILE),
// builds a store from it and loads it as table set 1. Then, R times each
// (default 10), it times
//   list all:     the grid of the parcel list of every parcel,
//   list filter:  the same for KN land parcels of one land kind,
//   frmSoupPar:   the whole window of every parcel (offscreen),
// and prints the best and mean milliseconds of each. Then it runs the
// command of a parcel list file once for each of these files: 20 MB of
// blank lines, 200 000 lines "*", and the designation of every parcel of the
// territory in random order, each twice; it prints the time of reading the
// file, of matching its entries, of filling the listed parcels' grid, and
// the peak memory the command added.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "common/bench_territory.h"
#include "parcels/listed_parcels.h"
#include "parcels/parcel_list_file.h"
#include "parcels/parcel_list.h"
#include "parcels/qt/frm_soup_par.h"
#include "platform/dialogs_fake.h"
#include "results/parcel_row.h"

using namespace velan;
using bench::timeIt;

namespace {

// A figure of /proc/self/status in MB ("VmRSS:", "VmHWM:").
double statusMb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0;
}

// The command of a list file: read, match, fill; the peak memory above the
// memory held before it (the peak is reset first).
void listFileCase(const char* what, const std::filesystem::path& file, const bench::Territory& t,
                  const results::TableDataView& data) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const double before = statusMb("VmRSS:");
  const auto a = bench::Clock::now();
  const parcels::ParcelListEntries read = parcels::readParcelListFile(file);
  const auto b = bench::Clock::now();
  const parcels::ParcelListMatch match = parcels::matchParcelList(read.entries, t.set);
  const auto c = bench::Clock::now();
  platform::GridModel grid(1, results::ParcelCol::kCount);
  const parcels::ListedParcelsFill fill = parcels::fillListedParcels(
      grid, t.set, data.indexes1(), t.lists, t.typy, match.lngParcelyXls, results::LinkTargets::all());
  const auto d = bench::Clock::now();
  std::printf("%-22s %6.1f MB  read %9.2f ms  match %9.2f ms  fill %9.2f ms  peak +%.1f MB  (%d parcels%s)\n", what,
              static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0), bench::ms(a, b),
              bench::ms(b, c), bench::ms(c, d), statusMb("VmHWM:") - before, fill.listed,
              read.ok ? "" : (", " + read.message).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "parcel-list-bench");
  if (!args.ok) return 2;
  try {
    bench::Territory t(args, "velan-parcel-list-bench");
    std::printf("territory %lld: %d parcels, %d buildings\n", static_cast<long long>(t.built.territories.at(0)),
                t.set.matTabPAR.recordCount(), t.set.matTabBUD.recordCount());
    results::LinkTargets links = results::LinkTargets::all();
    int rows = 0;
    timeIt("list all", args.runs, [&] {
      platform::GridModel grid(1, results::ParcelCol::kCount);
      rows = parcels::NaplnSeznamParcel(grid, t.set, t.lists, {}, links).listed;
    });
    std::printf("  %d rows\n", rows);
    parcels::SoupParInputs filtered;
    filtered.filter = {1, 2, 2, *t.lists.list("DRUPOZ").find("2"), "", "", ""};
    timeIt("list filter", args.runs, [&] {
      platform::GridModel grid(1, results::ParcelCol::kCount);
      rows = parcels::NaplnSeznamParcel(grid, t.set, t.lists, filtered, links).listed;
    });
    std::printf("  %d rows\n", rows);

    results::TableDataView data = t.view();
    platform::FakeDialogs dialogs;
    results::InertNavigator navigator;
    navigator.targets = links;
    const results::WindowContext ctx{data, dialogs, navigator, false};
    timeIt("frmSoupPar", args.runs, [&] {
      parcels::FrmSoupPar w(ctx, {});
      w.show();
      QApplication::processEvents();
    });

    // Parcel list files.
    const std::filesystem::path dir = t.built.root.parent_path();
    const std::filesystem::path blank = dir / "prazdne.txt", stars = dir / "hvezdicky.txt", all = dir / "vse.txt";
    {
      std::ofstream out(blank, std::ios::binary);
      const std::string chunk(1 << 20, '\n');
      for (int i = 0; i < 20; ++i) out << chunk;
    }
    {
      std::ofstream out(stars, std::ios::binary);
      for (int i = 0; i < 200000; ++i) out << "*\r\n";
    }
    {
      std::vector<std::string> names;
      for (int r = 1; r <= t.set.matTabPAR.lastRecord(); ++r)
        names.push_back(results::parcelRowTexts(t.set.matTabPAR, r, results::parcelKind(t.set.matTabPAR, r), {})[0]);
      const std::size_t n = names.size();
      for (std::size_t i = 0; i < n; ++i) names.push_back(names[i]);
      std::shuffle(names.begin(), names.end(), std::mt19937(7));
      std::ofstream out(all, std::ios::binary);
      for (const std::string& name : names) out << name << "\r\n";
    }
    listFileCase("blank lines", blank, t, data);
    listFileCase("200 000 lines \"*\"", stars, t, data);
    listFileCase("every parcel twice", all, t, data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
