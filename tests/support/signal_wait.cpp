// SPDX-License-Identifier: Apache-2.0
#include "signal_wait.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <unistd.h>

namespace pictomill::testing {

// Polls /proc until another process has blocked a signal or opened a file. Both functions look up
// to 6000 times, 10 ms apart, so they give up after about a minute; they return false sooner if
// the process's entry cannot be found.
bool WaitUntilBlocked(pid_t pid, int signal) {
    for (int attempt = 0; attempt < 6000; ++attempt) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // SigBlk is a hexadecimal mask with signal n at bit n - 1: signal 15 is bit 14, mask 4000.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigBlk:") &&
                (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1)
                return true;
        ::usleep(10000);
    }
    return false;
}

bool WaitUntilOpen(pid_t pid, const QString& file) {
    // Descriptor links name the resolved path, so the file must exist before the call.
    const QString wanted = QFileInfo(file).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (int attempt = 0; attempt < 6000; ++attempt) {
        if (!descriptors.exists())
            return false;
        for (const QString& fd :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(descriptors.filePath(fd)) == wanted)
                return true;
        ::usleep(10000);
    }
    return false;
}

} // namespace pictomill::testing
