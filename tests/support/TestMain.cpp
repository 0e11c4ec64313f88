#include "TestMain.h"

#include "DaoEngine.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int RunTestProgram(int argc, char** argv)
{
    // Each test program (CTest starts one per test) gets settings of its own,
    // so that tests running in parallel never share a settings file.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvolin"));
    CDaoEngine::Instance().SetHashCost(CDaoEngine::HashCost::Minimum);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
