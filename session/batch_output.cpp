// SPDX-License-Identifier: Apache-2.0
#include "session/batch_output.h"

#include <QDir>
#include <QFileInfo>

#include "raster/picture_file.h"

namespace pictomill {

QString OutputSuffix(TOutputFormat format) {
    switch (format) {
    case TOutputFormat::Png:
        return QStringLiteral("png");
    case TOutputFormat::Webp:
        return QStringLiteral("webp");
    case TOutputFormat::Tiff:
        return QStringLiteral("tif");
    case TOutputFormat::Jpeg:
        break;
    }
    return QStringLiteral("jpg");
}

std::optional<TOutputFormat> OutputFormatNamed(const QString& name) {
    const QString lower = name.toLower();
    for (TOutputFormat format :
         {TOutputFormat::Jpeg, TOutputFormat::Png, TOutputFormat::Webp, TOutputFormat::Tiff})
        if (lower == OutputSuffix(format) || QLatin1String(EncoderFormat(format)) == lower)
            return format;
    return std::nullopt;
}

QByteArray EncoderFormat(TOutputFormat format) {
    return format == TOutputFormat::Jpeg   ? QByteArray("jpeg")
           : format == TOutputFormat::Tiff ? QByteArray("tiff")
                                           : OutputSuffix(format).toLatin1();
}

QString BatchOutputPath(const QString& folder, const QString& input, TOutputFormat format) {
    const QString name = QFileInfo(input).completeBaseName();
    return QDir(folder).filePath(name + QLatin1Char('.') + OutputSuffix(format));
}

TWriteResult WritePictureAtomically(const TBitmap& bitmap, const QString& target, bool replace,
                                    const TSaveSettings& settings) {
    if (!replace && QFileInfo::exists(target))
        return TWriteResult::Exists; // spare the encoding
    TStagedFile staged = StagePicture(bitmap, target, settings);
    if (!replace)
        return staged.CommitUnlessExists() ? TWriteResult::Written : TWriteResult::Exists;
    staged.Commit();
    return TWriteResult::Written;
}

} // namespace pictomill
