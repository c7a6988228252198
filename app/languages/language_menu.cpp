// SPDX-License-Identifier: Apache-2.0
#include "app/languages/language_menu.h"

#include <QActionGroup>

#include "app/languages/interface_language.h"

namespace pictomill {

TLanguageMenu::TLanguageMenu(TInterfaceLanguage& language, QWidget* parent)
    : QMenu(parent) {
    setObjectName("LanguageMenu");
    menuAction()->setObjectName("LanguageMenuItem");
    setTitle(tr("Change language…"));
    auto* group = new QActionGroup(this);
    for (const TLanguage& entry : Languages()) {
        // Each name in its own language, so a reader finds theirs whatever is on show.
        QAction* action = addAction(QString::fromUtf8(entry.Endonym));
        action->setObjectName(QStringLiteral("Language_%1").arg(QLatin1String(entry.Code)));
        action->setProperty("pictomillKeepsText", true);
        action->setCheckable(true);
        action->setChecked(&entry == &language.Current());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [&language, &entry] { language.Choose(entry); });
    }
}

} // namespace pictomill
