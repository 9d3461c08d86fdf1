#pragma once
// Where the file dialogs start: in the folder the user last chose a file of
// the same kind in, remembered across runs in the user's own settings
// ($XDG_CONFIG_HOME/VELAN-KN/velan-kn.ini, else ~/.config/...; never in the
// program folder or the data root, which several users may share); at
// first, or when that folder has gone, in the user's documents folder, else
// in the home folder.
#include <QString>
#include <string_view>

#include "platform/dialogs.h"

namespace velan::platform {

// The user's settings file.
QString userSettingsFile();
// The folder a file dialog of the kind starts in.
QString startFolder(FileKind kind);
// The path a dialog offers: `name` in the kind's start folder (a name with
// a folder of its own stays as it is); the folder alone without a name.
QString offeredPath(FileKind kind, std::string_view name);
// Remembers the folder of a file the user chose.
void rememberFolder(FileKind kind, const QString& chosenFile);

}  // namespace velan::platform
