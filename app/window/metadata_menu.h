// SPDX-License-Identifier: Apache-2.0
#pragma once
// TMetadataMenu: Settings > "Photo details in saved drawings", three choices of which one is
// checked: keep all details, leave out the location, leave out all details. A choice is
// remembered at once (remembered_metadata_choice.h) and holds for every drawing saved after it,
// from the save command and from the batch dialog. Drawings are made to be shared; the
// photograph's GPS position need not go with them.

#include <QMenu>

namespace pictomill {

class TMetadataMenu : public QMenu {
    Q_OBJECT

public:
    explicit TMetadataMenu(QWidget* parent = nullptr);
};

} // namespace pictomill
