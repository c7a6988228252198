// SPDX-License-Identifier: Apache-2.0
#pragma once
// TPictureDocument: the pictures a window works on and what it knows of them. The source picture
// with the facts of the file it came from (its name, its format, and the EXIF and XMP read with
// it), the drawing made from it (the result), the preview square's fill, the edit history, and
// whether a drawing was made since the last save.
//
// The document owns the pictures; viewers only show them. Every way of opening a file (the open
// dialog, a drop, the recent pictures, the command line) comes through Open, which reads the
// pixels and the metadata in one go, as the renderer does, so that Save writes the same file the
// renderer would for the same drawing.
//
// No widgets. User-interface thread only; a save takes copies (SaveSettings) to its worker.

#include <QByteArray>
#include <QString>
#include <vector>

#include "raster/bitmap.h"
#include "raster/picture_file.h"
#include "raster/save_settings.h"
#include "session/edit_history.h"

namespace pictomill {

class TPictureDocument {
public:
    TPictureDocument() = default;
    TPictureDocument(const TPictureDocument&) = delete;
    TPictureDocument& operator=(const TPictureDocument&) = delete;

    // The source, the drawing, and the preview square's fill. Whoever changes one in place
    // (a crop, a quarter turn, a run) tells its viewer to repaint.
    TBitmap& SourcePicture() { return source_; }
    TBitmap& ResultPicture() { return result_; }
    TBitmap& PreviewBitmap() { return preview_; }
    const TBitmap& SourcePicture() const { return source_; }
    const TBitmap& ResultPicture() const { return result_; }

    // The picture file the source came from, as an absolute name, and its format as the file's
    // content says ("jpeg", "png", ...); both empty for the sample or a pasted picture.
    const QString& PhotoFile() const { return facts_.PhotoFile; }
    const QByteArray& Format() const { return facts_.Format; }
    // What the photograph says of itself (camera, date, place), orientation already applied to
    // the pixels and colours converted to sRGB by the loader; empty when none.
    const TPictureMetadata& Metadata() const { return facts_.Metadata; }

    // Makes the picture in `file` the source, with its file facts, and its copy the result.
    // An empty name keeps the source and still starts the result afresh from it. Raises
    // RasterError when the file cannot be read; the document then stays as it was.
    void Open(const QString& file);
    // Open in two steps, for a window that reads off its user-interface thread: Read reads
    // `file` as Open does (any thread, touching no document), Take makes what was read the
    // source as Open would.
    static TLoadedPicture Read(const QString& file);
    void Take(const QString& file, TLoadedPicture loaded);
    // Makes a picture from elsewhere (the clipboard, the sample, the drawing itself) the source
    // and its copy the result. photoFile: the file it descends from, empty for none; metadata:
    // what that file said of itself, none for a picture that descends from no photograph.
    void UsePicture(TBitmap picture, const QString& photoFile, TPictureMetadata metadata = {});
    // The drawing becomes the source, so that effects stack. It still shows the photograph it
    // descends from, so it keeps that photograph's name and metadata: a drawing of a drawing
    // saves with the camera, date and place of the original.
    void UseDrawingAsSource();

    // How the drawing is saved: the renderer's quality and the source's metadata, so that the
    // window writes the same bytes as the renderer for the same drawing.
    TSaveSettings SaveSettings() const { return {DefaultPictureQuality, facts_.Metadata}; }

    // A full run finished (a drawing was made) / the drawing was saved.
    void MarkDrawn() { drawingUnsaved_ = true; }
    void MarkSaved() { drawingUnsaved_ = false; }
    // A drawing was made since the last save.
    bool DrawingUnsaved() const { return drawingUnsaved_; }

    // The edit history. Its pairs go in through AppendPair, which remembers the file facts
    // beside each, so that stepping back to an earlier photograph saves with that photograph's
    // metadata, not the last one opened.
    TEditHistory& History() { return history_; }
    const TEditHistory& History() const { return history_; }
    // Appends (source, result) with the present file facts; UndoIndex is left to the caller.
    // Raises what TEditHistory::Push raises, and then appends nothing.
    void AppendPair(const TBitmap& source, const TBitmap& result);
    // The pair Undo or Redo steps to becomes the source and result, with its file facts. Raises
    // what the history raises on decoding, and then changes nothing.
    void Undo();
    void Redo();

private:
    struct TFileFacts {
        QString PhotoFile;
        QByteArray Format;
        TPictureMetadata Metadata;
    };

    // The result starts afresh as a copy of the source.
    void RestartResult();
    void Step(std::pair<TBitmap, TBitmap> (TEditHistory::*step)(), int shown);

    TBitmap source_;
    TBitmap result_;
    TBitmap preview_;
    TFileFacts facts_;
    TEditHistory history_;
    // The facts of each history pair, by its index.
    std::vector<TFileFacts> pairFacts_;
    bool drawingUnsaved_ = false;
};

} // namespace pictomill
