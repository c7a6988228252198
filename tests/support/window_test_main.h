// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main routine of a window test program: one Qt Test class, on the offscreen platform, with
// an application object and a user configuration of its own.
//
// The program's settings are read from the user's configuration; each test program points it at
// an empty folder of its own, so that no test reads or writes the real one and test programs run
// side by side do not share one.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace pictomill::testing {

template <class TTest> int RunWindowTest(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace pictomill::testing

#define PICTOMILL_WINDOW_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char** argv) {                                                              \
        return pictomill::testing::RunWindowTest<TestClass>(argc, argv);                           \
    }
