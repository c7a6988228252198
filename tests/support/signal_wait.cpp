// SPDX-License-Identifier: Apache-2.0
#include "signal_wait.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace pictomill::testing {

bool WaitUntilBlocked(pid_t pid, int signal) {
    for (int attempt = 0; attempt < 6000; ++attempt) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigBlk:") &&
                (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1)
                return true;
        ::usleep(10000);
    }
    return false;
}

} // namespace pictomill::testing
