// SPDX-License-Identifier: Apache-2.0
// pictomill: the desktop program.
//
// The splash window comes first, on screen at once and kept on top; the program's other
// windows are built hidden behind it. The splash window's timer hands over; a picture named on
// the command line opens right after.

#include <QApplication>
#include <QMessageBox>
#include <csignal>
#include <cstdio>

#include "app/startup/app_style.h"
#include "app/startup/command_line.h"
#include "app/startup/desktop_identity.h"
#include "dialogs/splash_form.h"
#include "app/startup/program_windows.h"
#include "raster/file_name.h"
#include "raster/raster_error.h"

namespace {

// The arguments as the system gave them, by their bytes: a picture's name need not be UTF-8
// (file_name.h), and QCoreApplication::arguments() would turn such bytes into U+FFFD.
QStringList ByteArguments(int argc, char** argv) {
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments << pictomill::FileNameFromBytes(QByteArray(argv[k]));
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version answer on the terminal, so they are answered before the application
    // is made: without a display it would abort. Anything else (a Qt option such as -platform
    // among them) waits for the application, which takes its own options out first.
    if (const pictomill::TCommandLine early = pictomill::ParseCommandLine(ByteArguments(argc, argv));
        early.ExitNow() && !early.IsError) {
        std::fputs(qPrintable(early.Message), stdout);
        return 0;
    }
    // Past a file-size limit (ulimit -f) a save fails with a message instead of the signal
    // closing the window with the user's work in it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictomill"));
    pictomill::ApplyDesktopIdentity();
    // The application has taken its own options (-platform and the like) out of argv.
    const pictomill::TCommandLine commandLine =
        pictomill::ParseCommandLine(ByteArguments(argc, argv));
    if (commandLine.ExitNow()) {
        std::fputs(qPrintable(commandLine.Message), commandLine.IsError ? stderr : stdout);
        return commandLine.IsError ? 2 : 0;
    }
    pictomill::ApplyAppStyle(app);
    try {
        pictomill::TSplashForm splashForm;
        splashForm.Present();
        pictomill::TProgramWindows windows(splashForm);
        pictomill::OpenAfterHandOver(splashForm, windows.MainForm(), commandLine.Picture);
        return QApplication::exec();
    } catch (const pictomill::RasterError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Pictomill"),
                              QStringLiteral("Pictomill could not start: %1")
                                  .arg(QString::fromStdString(error.what())));
        return 1;
    }
}
