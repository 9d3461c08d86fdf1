#pragma once
// The progress window of an import: caption "Program VELAN - Katastr
// nemovitostí", an upper text line for the phase, a lower one for the block
// or step, and two bars. It shows what the import's Progress operations
// compute (import/progress.h). One window serves the whole import; it is
// modeless and centres itself on the main window at every resize.
//
// Called from the window's own thread, an operation that yields lets the
// event loop run once (user input excluded, so no command starts meanwhile)
// so that the window repaints during long loops. Called from a worker
// thread, the changes are posted to the window's thread and shown there.
#include <QWidget>

#include "import/progress.h"

class QLabel;
class QProgressBar;

namespace velan::ui {

class ProgressWindow : public QWidget, public import::Progress {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;        // upper line
  QLabel* Label2 = nullptr;        // lower line
  QProgressBar* pBar1 = nullptr;   // upper bar, 0..100 (fractions kept)
  QProgressBar* pBar2 = nullptr;   // lower bar

  // The value a bar shows, in percent.
  static double percent(const QProgressBar* bar);

 protected:
  void showLabel1(const std::string& text) override;
  void showLabel2(const std::string& text) override;
  void showBar1(double value) override;
  void showBar2(double value) override;
  void yield() override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // Runs `f` in the window's thread: at once there, queued from elsewhere.
  template <typename F>
  void inWindowThread(F f);
  void centre();
};

}  // namespace velan::ui
