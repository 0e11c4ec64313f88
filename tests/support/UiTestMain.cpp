// Entry point of the tests of windows, dialogs and views: a widget
// application on Qt's offscreen platform.
#include "TestMain.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RunTestProgram(argc, argv);
}
