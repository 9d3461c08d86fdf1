#pragma once
// The about box: the program's title, its version and the district of the
// data. The texts are built without widgets.
#include <QDialog>
#include <string>

#include "session/session.h"

class QLabel;

namespace velan::ui {

// The program version shown in the about box.
struct ProgramVersion {
  int major = 1;
  int minor = 3;
  int revision = 4;
};
// The version of the running program ("1.3.4" as the application version;
// the parts that are missing or not numbers count as 0).
ProgramVersion programVersion();

// "O aplikaci  " + the program's title.
std::string aboutCaption();
// "Verze 1.3.4 ze dne 19.7.2009 " + CR LF + " pro výměnný formát 3.2".
std::string aboutVersionText(const ProgramVersion& v);
// The district of the data: column 3 of row 0 of matOkresObec; empty when
// the table is not loaded.
std::string aboutDistrict(const Session& s);

class About : public QDialog {
  Q_OBJECT
 public:
  explicit About(const Session& session, QWidget* parent = nullptr);

  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDistrict = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace velan::ui
