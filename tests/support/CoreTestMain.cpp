// Entry point of the tests of the layers without windows: a Qt application
// without widgets (fonts and images work, no window does).
#include "TestMain.h"

#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    return RunTestProgram(argc, argv);
}
