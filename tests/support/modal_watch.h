#pragma once
// Answers the modal dialogs that a command shows (the parcel number dialog,
// the filter dialog ...) by working their controls, as a user would.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>

namespace velan::testing {

// Runs `look` on each of the next modal dialogs as they show, in order; a
// dialog that `look` leaves open is closed after it.
class ModalWatch {
 public:
  // A dialog that `look` leaves open is rejected after it, unless `keep`.
  void then(std::function<void(QWidget*)> look, bool keep = false) {
    looks_.push_back({std::move(look), keep});
    if (!timer_) {
      timer_ = new QTimer;
      timer_->setInterval(5);
      QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
      timer_->start();
    }
  }
  bool done() const { return looks_.empty(); }
  ~ModalWatch() { delete timer_; }

 private:
  void poll() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == last_ || looks_.empty()) return;
    last_ = m;
    auto [look, keep] = std::move(looks_.front());
    looks_.pop_front();
    QPointer<QWidget> guard(m);
    look(m);
    if (keep || !guard || !guard->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
    else guard->close();
  }
  std::deque<std::pair<std::function<void(QWidget*)>, bool>> looks_;
  QTimer* timer_ = nullptr;
  QPointer<QWidget> last_;
};

}  // namespace velan::testing
