#pragma once
// The version list of the version dialogs frmVerze and frmVyberVerze.
#include <string>
#include <vector>

#include "session/version_dialogs.h"

class QTreeWidget;
class QWidget;

namespace velan::ui {

// A list with one visible column (`caption`, 2000 twips wide) that shows the
// items' texts; each row keeps its version id in a second column.
QTreeWidget* versionList(QWidget* parent, const std::string& caption, const std::vector<PickItem>& items);

}  // namespace velan::ui
