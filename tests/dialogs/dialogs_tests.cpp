// The auxiliary windows on the offscreen platform, each against small fakes of what it needs of
// the main window.

#include <QApplication>
#include <QTemporaryDir>

int RunBatchFormTests(int argc, char** argv);
int RunCoffeeFormTests(int argc, char** argv);
int RunResizeFormTests(int argc, char** argv);
int RunScaledContentTests(int argc, char** argv);
int RunScalingFormTests(int argc, char** argv);
int RunSphereRendererTests(int argc, char** argv);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings are read from the user's configuration: point it at an empty folder
    // of our own, so no test reads or writes the real one.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    return RunResizeFormTests(argc, argv) | RunScaledContentTests(argc, argv) |
           RunScalingFormTests(argc, argv) | RunSphereRendererTests(argc, argv) |
           RunCoffeeFormTests(argc, argv) | RunBatchFormTests(argc, argv);
}
