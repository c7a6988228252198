/*
 * Saves a picture under its final name in one step: the encoder writes to a temporary file beside
 * the target, and a rename then puts it in place. Until that rename, whatever stood at the target
 * stays untouched. The small helpers map each format to its file suffix and encoder name, and
 * build the output path from them.
 */
#include "batch_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "raster/picture_file.h"

namespace pictomill {

namespace {

// A name in target's folder that no one else uses: hidden, and ending in target's suffix, which
// is what tells SavePicture the format and the resolution stamp.
QString TemporaryName(const QString& target) {
    // The process id separates programs and the atomic counter separates threads: for cat.png,
    // process 71's first call gives .cat.71-0.part.png. Sharing the target's folder matters, since
    // a rename cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(target);
    return info.dir().filePath(QStringLiteral(".%1.%2-%3.part.%4")
                                   .arg(info.completeBaseName())
                                   .arg(getpid())
                                   .arg(counter++)
                                   .arg(info.suffix()));
}

// rename() that fails with EEXIST instead of replacing. File systems without RENAME_NOREPLACE
// get the same guarantee from link(), which never replaces either.
int RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two mean the flag is unsupported; any other error, EEXIST included, goes to the
    // caller in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (link(from.constData(), to.constData()) != 0)
        return -1;
    unlink(from.constData());
    return 0;
}

} // namespace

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
    // Either spelling matches, in any case: "TIF" and "tiff" both give Tiff.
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
    // Only the last suffix goes: a.b.png becomes a.b.jpg for Jpeg.
    const QString name = QFileInfo(input).completeBaseName();
    return QDir(folder).filePath(name + QLatin1Char('.') + OutputSuffix(format));
}

TWriteResult WritePictureAtomically(const TBitmap& bitmap, const QString& target, bool replace,
                                    const TSaveSettings& settings) {
    if (!replace && QFileInfo::exists(target))
        return TWriteResult::Exists; // spare the encoding
    const QString temporary = TemporaryName(target);
    try {
        SavePicture(bitmap, temporary, settings);
    } catch (const PictureFileError& error) {
        // Drops a partly written file, then reports the failure under the name the caller asked
        // for.
        QFile::remove(temporary);
        throw PictureFileError(target, error.Reason());
    }
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    const int renamed =
        replace ? std::rename(from.constData(), to.constData()) : RenameNoReplace(from, to);
    if (renamed == 0)
        return TWriteResult::Written;
    // Kept before the removal below, which may overwrite errno.
    const int error = errno;
    QFile::remove(temporary);
    // A target that appeared during the encoding ends here, past the early check.
    if (error == EEXIST)
        return TWriteResult::Exists;
    throw PictureFileError(target, qt_error_string(error));
}

} // namespace pictomill
