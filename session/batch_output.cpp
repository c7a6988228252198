// SPDX-License-Identifier: Apache-2.0
#include "session/batch_output.h"

#include <QDir>
#include <QFileInfo>

#include "raster/file_name.h"
#include "raster/picture_file.h"

namespace pictomill {

// Names a result after its input, dropping only the last suffix (trip.day1.png keeps trip.day1),
// and writes it by staging the encoded picture beside the target before committing it.
QString BatchOutputPath(const QString& folder, const QString& input, TOutputFormat format) {
    const QString name = QFileInfo(input).completeBaseName();
    return QDir(folder).filePath(name + QLatin1Char('.') + OutputSuffix(format));
}

TWriteResult WritePictureAtomically(const TBitmap& bitmap, const QString& target, bool replace,
                                    const TSaveSettings& settings) {
    if (!replace && FileNameExists(target))
        return TWriteResult::Exists; // spare the encoding
    TStagedFile staged = StagePicture(bitmap, target, settings);
    // The name may have been taken while the picture was being encoded, so the commit checks
    // again.
    if (!replace)
        return staged.CommitUnlessExists() ? TWriteResult::Written : TWriteResult::Exists;
    staged.Commit();
    return TWriteResult::Written;
}

} // namespace pictomill
