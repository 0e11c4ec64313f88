#pragma once

#include "FakeFilterDialogs.h"
#include "FilterWindowFixture.h"
#include "ScopedSettings.h"
#include "app/DocTemplates.h"
#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "resources/ResourceIds.h"

#include <QSettings>

// The running program over the fixture's databases, logged on as "Admin":
// its main window with the filter template, and scripted filter dialogs.
class ProgramWindowFixture : public FilterWindowFixture {
protected:
    void SetUp() override
    {
        FilterWindowFixture::SetUp();
        QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
        m_program = std::make_unique<CTarvoApp>(QStringLiteral("/nonexistent"));
        m_program->m_pLinesDB = m_lines.get();
        m_program->m_pFiltersDB = m_filters.get();
        m_program->m_aElements = m_app->m_aElements;
        m_program->m_limits = m_app->m_limits;
        m_program->m_strUser = QStringLiteral("Admin");
        m_program->m_bInSystem = true;
        m_main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_main->LoadFrame(IDR_MAINFRAME));
        m_program->m_pMainWnd = m_main.get();
        m_main->resize(1000, 800);
        m_main->show();
        m_tmpl = CDocManager::Instance().AddDocTemplate(MakeFilterTemplate(*m_program, *m_program));
        m_program->SetFilterDialogs(&m_dialogs);
    }
    void TearDown() override
    {
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_program->m_pMainWnd = nullptr;
        m_main.reset();
        // The fixture closes its own databases.
        m_program->m_pLinesDB = nullptr;
        m_program->m_pFiltersDB = nullptr;
        m_program.reset();
        FilterWindowFixture::TearDown();
    }

    ScopedSettings m_settings;
    FakeFilterDialogs m_dialogs;
    std::unique_ptr<CTarvoApp> m_program;
    std::unique_ptr<CMainFrame> m_main;
    CDocTemplate* m_tmpl = nullptr;
};
