#pragma once
// The main window over a session with scripted dialogs, and a generated
// territory loaded into its session as the territory choice loads it.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "main/frm_katastr.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "store/loader.h"
#include "support/generated_store_testing.h"

namespace velan::testing {

struct ProgramWindow {
  ui::Session session;
  platform::FakeDialogs dialogs;
  ui::FrmKatastr w{session, dialogs};

  template <class W>
  std::vector<W*> shown();
  // Closes the windows of the session and every other window.
  ~ProgramWindow() {
    session.okna.ZrusFormulare();
    QApplication::closeAllWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Table set 1, right types, code lists and the chosen territory of the
// session from the generated territory; the loaded data change.
inline void loadGenerated(ui::Session& s, const GeneratedStore& g) {
  store::NactiVerziKU(s.sada1, 1, std::stoll(g.ku), g.built.version, false, {g.built.root, g.built.root});
  s.matTypyPrav = g.typy;
  s.colCiselniky1 = g.lists;
  s.strVybrKodKU = g.ku;
  s.strVybrNazevKU = "Území";
  s.strVybrPoradiKU = "001";
  s.strVerze1 = g.built.version;
  ++s.loadGeneration;
}

// The shown top-level windows of a kind (windows closed before are
// deleted first).
template <class W>
std::vector<W*> shownWindows() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::vector<W*> out;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<W*>(top); f && f->isVisible()) out.push_back(f);
  return out;
}

// The shown windows of a kind.
template <class W>
std::vector<W*> ProgramWindow::shown() {
  return shownWindows<W>();
}

// Both versions of the generated territory loaded as the two-version choice
// loads them (the "Časové horizonty" commands enabled).
inline void loadGeneratedVersions(ui::Session& s, const TwoVersionStore& g) {
  const store::StoreSite site{g.built1.root, g.built1.root};
  store::NactiVerziKU(s.sada1, 1, std::stoll(g.ku), g.built1.version, true, site);
  store::NactiVerziKU(s.sada2, 2, std::stoll(g.ku), g.built2.version, true, site);
  s.matTypyPrav = g.typy;
  s.colCiselniky1 = g.lists;
  s.strVybrKodKU = g.ku;
  s.strVybrNazevKU = "Území";
  s.strVybrPoradiKU = "001";
  s.blnPoslVerze = false;
  s.blnDveVerze = true;
  s.strVerze1 = g.built1.version;
  s.strVerze2 = g.built2.version;
  s.strVybrVerze1 = "05.03.09";
  s.strVybrVerze2 = "05.03.10";
  ++s.loadGeneration;
}

}  // namespace velan::testing
