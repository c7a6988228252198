// SPDX-License-Identifier: Apache-2.0
#pragma once
// TPictureSaver: writes the drawing to a file on a thread of its own, so that the window goes on
// repainting and answering while a large picture is encoded (a 4000 x 3000 PNG takes seconds).
// It writes a copy taken when the save starts, beside the file's name, and moves it over the name
// on the user-interface thread once it is whole: until then an earlier file of that name stays
// as it was, and nothing of the window changes.
//
// Save and everything else here run on the user-interface thread; only the encoding and writing
// of the copy runs on the worker.

#include <QObject>
#include <QString>
#include <memory>

#include "raster/bitmap.h"
#include "raster/save_settings.h"

class QThread;

namespace pictomill {

class TStagedFile;

class TPictureSaver : public QObject {
    Q_OBJECT

public:
    explicit TPictureSaver(QObject* parent = nullptr);
    // A save still under way is waited for and committed: the user asked for the file.
    ~TPictureSaver() override;

    bool Saving() const { return worker_ != nullptr; }

    // Starts writing a copy of picture to file, in the format its name says and with the
    // settings' quality and metadata, and returns at once; Finished follows. Does nothing while a
    // save is under way. Raises RasterError when there is no memory for the copy.
    void Save(const TBitmap& picture, const QString& file, const TSaveSettings& settings = {});

signals:
    // The file is written (error empty) or could not be (error says why; an earlier file of that
    // name is untouched).
    void Finished(const QString& file, const QString& error);

private:
    // On the user-interface thread, once the worker is done: commits the staged file.
    void Commit();

    QThread* worker_ = nullptr;
    QString file_;
    // Written by the worker before it ends, read here only after it has.
    std::unique_ptr<TStagedFile> staged_;
    QString error_;
};

} // namespace pictomill
