#pragma once

// A program folder with a lines database, a filters database and a
// workgroup file, and an application object over it, for the tests of the
// application shell and the log-on.
#include "DaoEngine.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "app/TarvoApp.h"
#include "platform/ModalRun.h"
#include "users/LogOnDlg.h"

#include "ScopedSettings.h"
#include <QLineEdit>

#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

class AppTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
        {
            auto lines = folder.MakeLinesDb();
            lines->SetVersion(QStringLiteral("Lines 3.2"));
            PopulateLines(*lines);
            auto filters = folder.MakeFiltersDb();
            filters->SetVersion(QStringLiteral("Filters 1.7"));
        }
        workgroupPath = folder.MakeWorkgroup();
        CDaoEngine::Instance().Reset();
        app = std::make_unique<CTarvoApp>(folder.Path());
        app->m_nSplashMs = 0;
        app->SetWorkgroupFile(app->GetWorkgroupFilePath());
    }

    void TearDown() override
    {
        SetModalScript(nullptr);
        app.reset();
        CDaoEngine::Instance().Reset();
        QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
    }

    // The lines of the default folder: every element, a few lines.
    virtual void PopulateLines(fixture::LinesDb& lines)
    {
        lines.AddStandardElements();
        lines.AddWaveLine({QStringLiteral("Fe"), 3020.64});
        lines.AddWaveLine({QStringLiteral("Fe"), 3719.93});
        lines.AddWaveLine({QStringLiteral("Cu"), 3247.54});
        lines.AddElementLine({QStringLiteral("Cu"), 3247.54});
        lines.AddElementLine({QStringLiteral("Na"), 5889.95});
    }

    // Scripts the log-on dialog: types the name and password and presses OK
    // for each attempt in turn; when the dialog is still open after the last
    // attempt it is cancelled. attemptsLeftOpen counts the failed attempts.
    void ScriptLogOn(std::vector<std::pair<QString, QString>> attempts)
    {
        failedAttempts = 0;
        SetModalScript([this, attempts](QDialog& d) {
            auto* dlg = dynamic_cast<CLogOnDlg*>(&d);
            if (!dlg)
                return static_cast<int>(QDialog::Rejected);
            for (const auto& [user, password] : attempts) {
                dlg->Control<QLineEdit>(1005)->setText(user);
                dlg->Control<QLineEdit>(1006)->setText(password);
                dlg->OnOK();
                if (dlg->result() == QDialog::Accepted && !dlg->isVisible())
                    return static_cast<int>(QDialog::Accepted);
                ++failedAttempts;
            }
            return static_cast<int>(QDialog::Rejected);
        });
    }

    // Logs on through the dialog as Admin (empty password).
    bool LogOnAsAdmin()
    {
        ScriptLogOn({{QStringLiteral("Admin"), QString()}});
        app->OnLogOn();
        SetModalScript(nullptr);
        return app->m_bInSystem;
    }

    ScopedSettings settings;
    fixture::TestFolder folder;
    QString workgroupPath;
    std::unique_ptr<CTarvoApp> app;
    int failedAttempts = 0;
};
