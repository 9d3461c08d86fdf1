/*
 * Builds the version list: a flat QTreeWidget with one captioned column 2000 twips wide and one
 * row per item, holding its text and then its id.
 */
#include "main/version_list_qt.h"

#include <QTreeWidget>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"

namespace velan::ui {

QTreeWidget* versionList(QWidget* parent, const std::string& caption, const std::vector<PickItem>& items) {
  using platform::toQString;
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({toQString(caption)});
  list->setColumnWidth(0, platform::twipsToPixels(parent, 2000));
  for (const auto& it : items) list->addTopLevelItem(new QTreeWidgetItem({toQString(it.text), toQString(it.id)}));
  return list;
}

}  // namespace velan::ui
