// SPDX-License-Identifier: Apache-2.0
#pragma once
// The desktop program's command line: pictomill [PICTURE]
//
// A picture named there takes the sample's place once the splash window has handed over, and
// opens exactly as from the open dialog: one that cannot be read leaves the sample on show and
// the user is told which file and why. --help and --version answer on the terminal.

#include <QString>
#include <QStringList>

namespace pictomill {

class TMainForm;
class TSplashForm;

struct TCommandLine {
    QString Picture;      // absolute; empty when none was named
    QString Message;      // what to print instead of starting: help, version or an error
    bool IsError = false; // Message is an error (exit 2) rather than help or version (exit 0)
    bool ExitNow() const { return !Message.isEmpty(); }
};

// Parses the arguments, the program's name first.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Opens `picture` in the main window right after the splash window's hand-over.
void OpenAfterHandOver(TSplashForm& splash, TMainForm& form, const QString& picture);

} // namespace pictomill
