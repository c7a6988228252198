// SPDX-License-Identifier: Apache-2.0
#include "session/picture_document.h"

#include <QFileInfo>
#include <algorithm>

#include "raster/file_name.h"
#include "raster/picture_file.h"

namespace pictomill {

// Holds a source picture, the result drawn on it and the facts about the source's file. Each new
// source is put in source_ before RestartResult copies it over the result, so that order matters.
// Undo and Redo share Step, which replaces both pictures and looks up the facts by index.
void TPictureDocument::Open(const QString& file) {
    if (file.isEmpty()) {
        RestartResult();
        return;
    }
    // Nothing changes until the file has been read whole.
    Take(file, Read(file));
}

TLoadedPicture TPictureDocument::Read(const QString& file) {
    return LoadPictureAndMetadata(file);
}

void TPictureDocument::Take(const QString& file, TLoadedPicture loaded) {
    source_ = std::move(loaded.Picture);
    facts_ = {AbsoluteFileName(file), std::move(loaded.Format),
              std::move(loaded.Metadata)};
    RestartResult();
}

void TPictureDocument::UsePicture(TBitmap picture, const QString& photoFile,
                                  TPictureMetadata metadata) {
    source_ = std::move(picture);
    // A picture without a file gets an empty format, and no file is looked at.
    facts_ = {photoFile, photoFile.isEmpty() ? QByteArray() : PictureFileFormat(photoFile),
              std::move(metadata)};
    RestartResult();
}

void TPictureDocument::UseDrawingAsSource() {
    TBitmap drawing;
    drawing.Assign(result_); // may raise RasterError: the document then stays as it was
    source_ = std::move(drawing);
    RestartResult();
}

void TPictureDocument::RestartResult() {
    result_.Assign(source_);
}

void TPictureDocument::AppendPair(const TBitmap& source, const TBitmap& result) {
    history_.Push(source, result);
    pairFacts_.push_back(facts_);
}

void TPictureDocument::Undo() {
    // Worked out before the history moves: from UndoIndex 2 it asks for the facts of pair 1.
    Step(&TEditHistory::Undo, history_.UndoIndex - 1);
}

void TPictureDocument::Redo() {
    Step(&TEditHistory::Redo, history_.UndoIndex + 1);
}

void TPictureDocument::Step(std::pair<TBitmap, TBitmap> (TEditHistory::*step)(), int shown) {
    std::pair<TBitmap, TBitmap> pair = (history_.*step)();
    source_ = std::move(pair.first);
    result_ = std::move(pair.second);
    // The history shows its pair `shown`, held to the pairs there are.
    shown = std::clamp(shown, 0, std::max(0, history_.Length() - 1));
    // Redo at the last of 3 pairs asks for 3 and is held to 2. With no facts stored, the current
    // ones stay.
    if (std::size_t(shown) < pairFacts_.size())
        facts_ = pairFacts_[std::size_t(shown)];
}

} // namespace pictomill
