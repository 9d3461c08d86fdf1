/*
 * Keeps a start folder for each kind of file dialog in an INI file in the user's configuration
 * location. startFolder reads the kind's key and falls back to documents, then home, when the
 * stored path is not an existing folder. rememberFolder writes the absolute folder of a chosen
 * file and syncs at once. Each call opens the settings afresh, so nothing is held between calls.
 */
#include "platform/qt/file_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace velan::platform {

namespace {

QString keyOf(FileKind kind) {
  switch (kind) {
    case FileKind::Export: return QStringLiteral("slozky/exporty");
    case FileKind::Printout: return QStringLiteral("slozky/tisky");
    case FileKind::Vfk: return QStringLiteral("slozky/vfk");
    case FileKind::ParcelList: return QStringLiteral("slozky/seznamy");
  }
  // A value outside the listed kinds uses this one shared key.
  return QStringLiteral("slozky/jine");
}

// An empty path counts as no folder, without asking the file system.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString documentsOrHome() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // When the documents location is empty or does not exist, home is used instead.
  return isFolder(documents) ? documents : QDir::homePath();
}

}  // namespace

QString userSettingsFile() {
  // Read from the environment at every call, so that the file follows the
  // user's configuration folder.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/VELAN-KN/velan-kn.ini");
}

QString startFolder(FileKind kind) {
  const QSettings settings(userSettingsFile(), QSettings::IniFormat);
  const QString remembered = settings.value(keyOf(kind)).toString();
  // A remembered folder that has gone is passed over; the setting itself is not erased.
  return isFolder(remembered) ? remembered : documentsOrHome();
}

QString offeredPath(FileKind kind, std::string_view name) {
  const QString folder = startFolder(kind);
  if (name.empty()) return folder;
  const QString given = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // Any '/' means the name brings its own folder, so it is returned unchanged, whether relative or
  // absolute.
  if (given.contains(u'/')) return given;
  // For example, folder "/home/u/Dokumenty" and name "print.pdf" give
  // "/home/u/Dokumenty/print.pdf".
  return QDir(folder).filePath(given);
}

void rememberFolder(FileKind kind, const QString& chosenFile) {
  if (chosenFile.isEmpty()) return;
  // absolutePath turns a relative path into a folder resolved against the working directory.
  const QString folder = QFileInfo(chosenFile).absolutePath();
  QSettings settings(userSettingsFile(), QSettings::IniFormat);
  settings.setValue(keyOf(kind), folder);
  // Syncing at once writes the value now, not at some later point.
  settings.sync();
}

}  // namespace velan::platform
