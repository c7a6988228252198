// SPDX-License-Identifier: Apache-2.0
#include "app/window/metadata_menu.h"

#include <QActionGroup>

#include "app/window/remembered_metadata_choice.h"

namespace pictomill {

// Builds the whole menu in the constructor: a table pairs each choice with an object name and a
// translated text, and the loop turns each row into a checkable action that stores its choice when
// picked.
TMetadataMenu::TMetadataMenu(QWidget* parent)
    : QMenu(parent) {
    setObjectName("PhotoDetailsMenu");
    menuAction()->setObjectName("PhotoDetailsMenuItem");
    setTitle(tr("Photo details in saved drawings"));
    const struct {
        TMetadataChoice choice;
        const char* name;
        QString text;
    } entries[] = {
        {TMetadataChoice::Keep, "KeepPhotoDetailsMenuItem", tr("Keep all details")},
        {TMetadataChoice::NoLocation, "LeaveOutLocationMenuItem", tr("Leave out the location")},
        {TMetadataChoice::None, "LeaveOutPhotoDetailsMenuItem", tr("Leave out all details")},
    };
    const TMetadataChoice remembered = RememberedMetadataChoice();
    // A QActionGroup is exclusive by default, so ticking one entry clears the other two.
    auto* group = new QActionGroup(this);
    for (const auto& entry : entries) {
        QAction* action = addAction(entry.text);
        action->setObjectName(QLatin1String(entry.name));
        action->setCheckable(true);
        // setChecked does not emit triggered, so showing the remembered choice never writes it
        // back.
        action->setChecked(entry.choice == remembered);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [choice = entry.choice] { RememberMetadataChoice(choice); });
    }
}

} // namespace pictomill
