#pragma once
// The program over a generated store, as a user runs it: a program folder
// whose "cesty.dat" names a data root built by build-store from a generated
// exchange file of several territories (with its ground truth), the main
// window started over it, a territory chosen through the navigator.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::bpej_buildings::testing {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

struct ProgramStore {
  fs::path dir, program, root;
  std::vector<Fields> truth;
  std::vector<std::string> territories;  // codes in file order

  explicit ProgramStore(int count = 3, int parcels = 400) {
    dir = velan::testing::newTempFolder("velan-bpej-program-");
    program = dir / "prog";
    root = dir / "root";
    fs::create_directories(program);
    fs::create_directories(root / "data");
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", root / "data" / "cisel.dat");
    std::ofstream(root / "data" / "cisel1.dat").close();
    std::ofstream(program / "cesty.dat", std::ios::binary) << root.string() << "\r\n";
    vfkgen::Options o;
    o.out = (dir / "gen.vfk").string();
    o.truth = (dir / "gen.truth").string();
    o.territories = count;
    o.parcels = parcels;
    o.seed = 21;
    vfkgen::generate(o);
    const std::string build = (fs::path(VELAN_BIN_DIR) / "build-store").string() + " --program-dir " +
                              program.string() + " --new " + o.out + " >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) throw std::runtime_error("build-store failed");
    truth = store::testing::truthLines(o.truth);
    for (const Fields& f : truth)
      if (f[0] == "KU") territories.push_back(f[1]);
  }
  ~ProgramStore() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::vector<Fields> facts(const std::string& kind, const std::string& ku = {}) const {
    std::vector<Fields> out;
    for (const Fields& f : truth)
      if (f[0] == kind && (ku.empty() || (f.size() > 1 && f[1] == ku))) out.push_back(f);
    return out;
  }
};

// The main window started over the store.
struct Program {
  ui::Session s;
  platform::FakeDialogs dialogs;
  std::unique_ptr<ui::FrmKatastr> w;

  // `hooks`: what the start-up is given (the program's own: the territory
  // list and the newest version, main/territory_choice_qt.h).
  explicit Program(const ProgramStore& store, const ui::StartupHooks& hooks = {}) {
    velan::testing::testApplication();
    w = std::make_unique<ui::FrmKatastr>(s, dialogs);
    w->endProgram = [](int) {};
    w->start(store.program, hooks);
    dialogs.clear();
  }
  ~Program() {
    QApplication::closeAllWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool choose(const std::string& code) { return w->navigator().makeTerritoryCurrent(std::stoll(code)); }
  // The context of a window that prints (to the PDF file the dialogs name).
  results::WindowContext printingContext() {
    results::WindowContext ctx = w->navigator().context();
    ctx.printing = true;
    return ctx;
  }
  void run(const char* item) {
    w->item(item)->trigger();
    QApplication::processEvents();
  }
  // The shown top-level windows of a class.
  template <class W>
  std::vector<W*> shown() const {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<W*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* x = qobject_cast<W*>(top); x && x->isVisible()) out.push_back(x);
    return out;
  }
};

}  // namespace velan::bpej_buildings::testing
