// pictomill: the desktop program.

#include <QApplication>
#include <QMessageBox>

#include "app_style.h"
#include "effects/repository.h"
#include "main_form.h"
#include "raster/raster_error.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictomill"));
    pictomill::ApplyAppStyle(app);
    try {
        pictomill::TRepository repository;
        pictomill::TMainForm mainForm(repository);
        // The window is built with its content hidden; show both.
        mainForm.showMaximized();
        mainForm.MainLayout()->show();
        mainForm.FormResize();
        return QApplication::exec();
    } catch (const pictomill::RasterError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Pictomill"),
                              QStringLiteral("Pictomill could not start: %1")
                                  .arg(QString::fromStdString(error.what())));
        return 1;
    }
}
