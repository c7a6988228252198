// Unit tests of the window's parts that need no window: the edit history, the float slider and
// the translation table. The slider is a widget, so an application object exists, on the
// offscreen platform.

#include <QApplication>

int RunEditHistoryTests(int argc, char** argv);
int RunFloatSliderTests(int argc, char** argv);
int RunLanguagesFormTests(int argc, char** argv);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunEditHistoryTests(argc, argv) | RunFloatSliderTests(argc, argv) |
           RunLanguagesFormTests(argc, argv);
}
