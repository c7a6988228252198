// SPDX-License-Identifier: Apache-2.0
#pragma once
// The open and save dialogs of pictures: what they offer and where they start. Both start in the
// folder last used and remember the one the user ends in; the save dialog proposes a name beside
// the photo the drawing was made from.

#include <QString>
#include <QStringList>

class QWidget;

namespace pictomill {

// The endings of the picture files the program opens, lower case, from the table of picture
// formats: jpg, jpeg, png, webp, tif, tiff and bmp. The open dialog, drops and pasted file names
// all go by them.
const QStringList& PictureSuffixes();
// The open dialog's filter: "Images (*.jpg *.jpeg ... *.bmp)".
QString PictureFileFilter();
// The save dialog's: the formats a drawing is offered in, "Images (*.jpg *.png *.webp *.tif)".
QString SavePictureFileFilter();

// A picture to open; empty when cancelled.
QString AskPictureToOpen(QWidget* parent);
// Where to save the drawing made from `photo` (empty when the source came from no file); empty
// when cancelled. A name without an extension becomes a JPEG file.
QString AskPictureSaveName(QWidget* parent, const QString& photo);

// The file proposed for the drawing of `photo`: beside it, named after it, in its format when
// the program offers that for drawings (one that keeps the photograph's metadata), else as JPEG. Never the photo itself, which
// a hasty Enter would overwrite. "drawing.jpg" in `folder` when there is no photo.
QString ProposedSaveName(const QString& photo, const QString& folder);

} // namespace pictomill
