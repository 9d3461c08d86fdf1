/*
 * Ties Qt windows to the registry. Each window is set to delete itself on close, is registered
 * with a closer, and is released when it is destroyed.
 */
#include "main/window_slots_qt.h"

#include <QPointer>
#include <QWidget>

namespace velan::ui {

namespace {
WindowSlots::Closer closerOf(QWidget* window) {
  QPointer<QWidget> guard(window);
  // The QPointer goes null once the window is deleted, so a late call to the closer does nothing.
  return [guard] {
    if (guard) guard->close();
  };
}
}  // namespace

void holdInSlot(WindowSlots& registry, int slot, QWidget* window) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  registry.setWindow(slot, closerOf(window), window);
  // The registry is captured by reference, so it must outlive every window it holds.
  QObject::connect(window, &QObject::destroyed, [&registry, slot, window] { registry.release(slot, window); });
}

void holdSingle(WindowSlots& registry, const std::string& name, QWidget* window) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  registry.setSingle(name, closerOf(window), window);
  QObject::connect(window, &QObject::destroyed, [&registry, name, window] { registry.releaseSingle(name, window); });
}

}  // namespace velan::ui
