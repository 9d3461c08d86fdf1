/*
 * Builds the about-box texts as plain strings (caption, version line, district) and lays them out
 * in a fixed-size dialog. The version comes from the application version string, and the district
 * comes from row 0 of matOkresObec. The dialog centres itself on its opener each time it is shown.
 */
#include "main/about.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "platform/qt/window_helpers.h"
#include "platform/dialogs.h"
#include "platform/qt/dialogs_qt.h"
#include "store/columns.h"

namespace velan::ui {

using platform::twipsSize;

ProgramVersion programVersion() {
  const QStringList parts = QCoreApplication::applicationVersion().split(u'.');
  // Missing parts give 0, and QString::toInt gives 0 for non-numbers, so "2.5" yields {2, 5, 0}.
  auto part = [&](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
  return {part(0), part(1), part(2)};
}

std::string aboutCaption() { return "O aplikaci  " + std::string(platform::kProgramTitle); }

std::string aboutVersionText(const ProgramVersion& v) {
  return "Verze " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision) +
         " ze dne 19.7.2009 " + "\r\n" + " pro výměnný formát 3.2";
}

std::string aboutDistrict(const Session& s) { return s.matOkresObec.get(store::col::OkresObec::NAZEV, 0); }

About::About(const Session& session, QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // The size is given in twips and converted for this widget, then fixed so the box cannot be
  // resized.
  setFixedSize(twipsSize(this, 5100, 3864));
  setWindowTitle(platform::toQString(aboutCaption()));

  lblTitle = new QLabel(platform::toQString(platform::kProgramTitle), this);
  lblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont big = lblTitle->font();
  // The title is drawn 1.5 times the label's default size and bold.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  lblTitle->setFont(big);

  QString version = platform::toQString(aboutVersionText(programVersion()));
  // The CR LF of the version text becomes a single LF, so the label breaks the line once.
  version.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lblVersion = new QLabel(version, this);
  lblVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblVersion->setWordWrap(true);

  lblDistrict = new QLabel(platform::toQString(aboutDistrict(session)), this);
  lblDistrict->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitle);
  layout->addWidget(lblVersion);
  // The two equal stretches keep the district midway in the space below the version.
  layout->addStretch(1);
  layout->addWidget(lblDistrict);
  layout->addStretch(1);
}

void About::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centring follows the base showEvent, once the dialog's final size is known.
  platform::centreOnOpener(this);
}

}  // namespace velan::ui
