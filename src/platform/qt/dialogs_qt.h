#pragma once
// The dialog interface over Qt: QMessageBox, QInputDialog, QFileDialog and
// QPrintDialog, each shown modally over the parent window.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/dialogs.h"

class QPrinter;
class QString;

namespace velan::platform {

// UTF-8 <-> QString.
QString toQString(std::string_view utf8);
std::string fromQString(const QString& s);
// A filter text of the dialog interface ("xls;txt|*.xls;*.txt") as a Qt file
// dialog filter ("xls;txt (*.xls *.txt *.XLS *.TXT)"), upper-case forms of
// the patterns added; filters joined by ";;".
QString qtFileFilter(std::string_view filter);

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr);
  ~QtDialogs() override;

  // The window the dialogs are shown over.
  void setParent(QWidget* parent) { parent_ = parent; }
  QWidget* parent() const { return parent_; }

  // The printer that the printer set-up configures and the program prints
  // on; created on first use.
  QPrinter& printer();

  MessageAnswer message(std::string_view text, std::string_view title = {},
                        MessageButtons buttons = MessageButtons::Ok) override;
  std::string input(std::string_view prompt, std::string_view title, std::string_view defaultText = {}) override;
  // A plain four-button box; the main program shows its own question window
  // instead (it overrides this).
  int question(std::string_view caption, std::string_view text) override;
  std::optional<std::string> openFile(std::string_view title, std::string_view filter,
                                      std::string_view folder = {}) override;
  std::optional<std::string> saveFile(std::string_view title, std::string_view filter,
                                      std::string_view defaultName = {}) override;
  bool printerSetup() override;

 private:
  QPointer<QWidget> parent_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace velan::platform
