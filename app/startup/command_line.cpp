// SPDX-License-Identifier: Apache-2.0
#include "app/startup/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "app/startup/desktop_identity.h"
#include "app/window/main_form.h"
#include "dialogs/splash_form.h"
#include "raster/file_name.h"

namespace pictomill {

namespace {

// Far longer than a window manager takes to maximise a window that has just been shown, and
// still too short for anyone to notice the sample in between.
constexpr int WindowSettlesMs = 300;

// The help names the program as typed. Qt takes that name from the running application, and
// the help is given before there is one (it needs no display), so the name is put in here.
QString HelpText(const QCommandLineParser& parser, const QStringList& arguments) {
    QString text = parser.helpText();
    text.replace(QLatin1String("<executable_name>"),
                 arguments.value(0, QStringLiteral("pictomill")));
    return text;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Turns a photograph into a pencil sketch, a pen-and-ink drawing or a "
                       "painting.\nWithout a desktop session, use pictomill-render instead."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                 QStringLiteral("A picture to open in place of the sample."),
                                 QStringLiteral("[PICTURE]"));
    TCommandLine line;
    if (!parser.parse(arguments)) {
        line.Message = parser.errorText() + QLatin1Char('\n') + HelpText(parser, arguments);
        line.IsError = true;
    } else if (parser.isSet(help)) {
        line.Message = HelpText(parser, arguments);
    } else if (parser.isSet(version)) {
        // The program's name as typed, and the version the package carries.
        line.Message = QStringLiteral("pictomill %1\n").arg(QLatin1String(ProgramVersion()));
    } else if (parser.positionalArguments().size() > 1) {
        line.Message = QStringLiteral("Only one picture can be opened at a time.\n") +
                       HelpText(parser, arguments);
        line.IsError = true;
    } else if (!parser.positionalArguments().isEmpty()) {
        // Absolute, so the save dialog can propose the photo's own folder.
        line.Picture = AbsoluteFileName(parser.positionalArguments().first());
    }
    return line;
}

void OpenAfterHandOver(TSplashForm& splash, TMainForm& form, const QString& picture) {
    if (picture.isEmpty())
        return;
    // Connected after the hand-over itself, so it runs once the window is shown. The window
    // manager then maximises the window in its own time; the picture is fitted to the window
    // once that has happened, as a picture opened by hand would be.
    QObject::connect(
        &splash, &TSplashForm::HandedOver, &form,
        [&form, picture] {
            QTimer::singleShot(WindowSettlesMs, &form,
                               [&form, picture] { form.OpenNewPicture(picture); });
        },
        Qt::SingleShotConnection);
}

} // namespace pictomill
