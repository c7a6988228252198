// Unit tests of the window's parts that need no window: the edit history, the float slider,
// the translation table and the window's desktop identity. The slider is a widget, so an
// application object exists, on the offscreen platform.

#include <QApplication>

int RunDesktopIdentityTests(int argc, char** argv);
int RunEditHistoryTests(int argc, char** argv);
int RunFloatSliderTests(int argc, char** argv);
int RunLanguagesFormTests(int argc, char** argv);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunEditHistoryTests(argc, argv) | RunFloatSliderTests(argc, argv) |
           RunLanguagesFormTests(argc, argv) | RunDesktopIdentityTests(argc, argv);
}
