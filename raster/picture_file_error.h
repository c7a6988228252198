// SPDX-License-Identifier: Apache-2.0
#pragma once
// The error of a picture file that cannot be read or written: the file and the reason in one
// sentence ("photo.jpg: the file is damaged: it ends before its picture data does"). A name's
// bytes that are not UTF-8 show escaped in the sentence ("caf\xe9.jpg"); File() keeps them.

#include <QString>

#include "raster/file_name.h"
#include "raster/raster_error.h"

namespace pictomill {

class PictureFileError : public RasterError {
public:
    PictureFileError(const QString& file, const QString& reason)
        : RasterError(PrintableText(QStringLiteral("%1: %2").arg(file, reason)).toStdString())
        , file_(file)
        , reason_(reason) {}
    const QString& File() const { return file_; }
    // The reason alone, without the file.
    const QString& Reason() const { return reason_; }

private:
    QString file_;
    QString reason_;
};

} // namespace pictomill
