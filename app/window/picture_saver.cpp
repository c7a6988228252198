// SPDX-License-Identifier: Apache-2.0
#include "app/window/picture_saver.h"

#include <QThread>

#include "raster/picture_file.h"
#include "raster/raster_error.h"
#include "raster/staged_file.h"

namespace pictomill {

// Encodes a picture on a worker thread, then puts the file in place from the saver's own thread.
// Save starts the worker, which leaves staged_ or error_ behind; Commit joins it and reports
// through Finished, with an empty error on success. Those two members need no lock because they
// are read only after wait().
TPictureSaver::TPictureSaver(QObject* parent)
    : QObject(parent) {}

// A queued Commit is not delivered to a destroyed object, so a save still under way is completed
// here.
TPictureSaver::~TPictureSaver() {
    if (!worker_)
        return;
    worker_->wait();
    if (staged_) {
        try {
            staged_->Commit();
        } catch (const RasterError&) {
            // The window is gone: nobody is left to tell, and the old file stays as it was.
        }
    }
}

void TPictureSaver::Save(const TBitmap& picture, const QString& file,
                         const TSaveSettings& settings) {
    if (worker_)
        return;
    // The worker encodes its own copy, so the caller may change the picture meanwhile.
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(picture);
    file_ = file;
    error_.clear();
    staged_.reset();
    worker_ = QThread::create([this, copy, file, settings] {
        try {
            staged_ = std::make_unique<TStagedFile>(StagePicture(*copy, file, settings));
        } catch (const RasterError& error) {
            error_ = QString::fromStdString(error.what());
        } catch (const std::bad_alloc&) {
            error_ = tr("There is not enough memory to encode the picture.");
        }
    });
    worker_->setObjectName(QStringLiteral("PictureSaver"));
    // Queued to this thread: the worker has ended when Commit runs.
    connect(worker_, &QThread::finished, this, &TPictureSaver::Commit, Qt::QueuedConnection);
    worker_->start();
}

void TPictureSaver::Commit() {
    worker_->wait();
    delete worker_;
    // Cleared before Finished is emitted, so a slot may call Save again at once.
    worker_ = nullptr;
    if (staged_) {
        try {
            staged_->Commit();
        } catch (const RasterError& error) {
            error_ = QString::fromStdString(error.what());
        }
        staged_.reset();
    }
    emit Finished(file_, error_);
}

} // namespace pictomill
