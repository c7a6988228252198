// SPDX-License-Identifier: Apache-2.0
#pragma once
// A menu command as the window's menus, toolbars and tests find it: its text, its object name
// and its keys. The parent owns it.

#include <QAction>
#include <QKeySequence>
#include <QList>

namespace pictomill {

inline QAction* MakeAction(QObject* parent, const QString& text, const char* name,
                           const QList<QKeySequence>& keys = {}) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    return action;
}

} // namespace pictomill
