// SPDX-License-Identifier: Apache-2.0
#pragma once
// TClipboardCommands: "Copy drawing to clipboard" (Ctrl+C) and "Paste image from clipboard"
// (Ctrl+V).
//
// Copying hands the result picture to the desktop's clipboard. Pasting takes the image there as
// the new source picture, exactly as opening a file does: the same size limit, both viewers
// fitted afresh, the preview following, one history pair. A file copied in a file manager
// arrives as its name, and opens as a dropped one would. With nothing usable on the clipboard
// the user is told so and nothing changes.

#include <QObject>

class QAction;

namespace pictomill {

class TDocument;

class TClipboardCommands : public QObject {
    Q_OBJECT

public:
    explicit TClipboardCommands(TDocument& document);

    QAction* CopyAction() const { return copy_; }
    QAction* PasteAction() const { return paste_; }

    void CopyDrawing();
    // Returns false when the clipboard held nothing to paste or its image was unreadable.
    bool PasteImage();

private:
    TDocument& document_;
    QAction* copy_;
    QAction* paste_;
};

} // namespace pictomill
