#pragma once

#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "TestEngine.h"
#include "data/BasicLinesContext.h"
#include "data/LinesInfo.h"
#include "groups/GroupItemData.h"
#include "groups/GroupTreeModel.h"
#include "platform/ResourceString.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

// The context the tree works in: the plain one here, the application object
// in the dialogs' tests (GroupsDlgFixture.h).
template <class Context> std::unique_ptr<Context> MakeTestContext(const QString& folder);

template <> inline std::unique_ptr<CBasicLinesContext> MakeTestContext<CBasicLinesContext>(const QString&)
{
    return std::make_unique<CBasicLinesContext>();
}

// A context over a lines database of the 110 standard elements, where
// every element up to uranium has lines except technetium (slot 42) and
// promethium (slot 60), xenon (slot 53) only in ElementLines, and an empty
// filters database; the user is "Anna". In a test program built for the
// server engine (TestEngine.h) the filters database is a fresh database on
// the test server, opened in Anna's server workspace, and Anna a role of it.
template <class Context> class GroupTreeFixtureT : public ::testing::Test {
protected:
    QString kUser = QStringLiteral("Anna");

    static bool HasLines(int slot) { return slot < 92 && slot != 42 && slot != 60; }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        {
            auto lines = m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), {}, QString());
            lines->AddStandardElements();
            const auto symbols = lines->Rows(QStringLiteral("SELECT symbol FROM Elements ORDER BY z"));
            lines->Exec(QStringLiteral("BEGIN"));
            for (int slot = 0; slot < static_cast<int>(symbols.size()); ++slot) {
                if (!HasLines(slot))
                    continue;
                const QString symbol = symbols[slot].at(0).toString();
                if (slot == 53) {
                    fixture::ElementLine line;
                    line.element = symbol;
                    line.wave = 4671.2;
                    lines->AddElementLine(line);
                } else {
                    fixture::WaveLine line;
                    line.element = symbol;
                    line.wave = 3000.0 + slot;
                    lines->AddWaveLine(line);
                    lines->AddWaveLine(line);
                }
            }
            lines->Exec(QStringLiteral("COMMIT"));
        }
        m_app = MakeTestContext<Context>(m_folder.Path());
        m_linesDao = std::make_unique<CDaoDatabase>(nullptr);
        m_linesDao->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true);
        ASSERT_NO_FATAL_FAILURE(m_engine.Start(kUser));
        if (IsSkipped())
            return;
        kUser = m_engine.UserName();
        m_filters = m_engine.RawDb(m_folder, true);
        m_filtersDao = m_engine.OpenFiltersDb(m_folder);
        m_app->m_pLinesDB = m_linesDao.get();
        m_app->m_pFiltersDB = m_filtersDao.get();
        m_app->m_strUser = kUser;
        ASSERT_TRUE(LoadElementTable(*m_linesDao, m_app->m_aElements));
    }

    void TearDown() override
    {
        if (m_app) {
            m_app->m_pLinesDB = nullptr;
            m_app->m_pFiltersDB = nullptr;
        }
        m_app.reset();
        m_filtersDao.reset();
        m_linesDao.reset();
        m_filters.reset();
        m_engine.Stop();
    }

    // The program's user becomes another one (on the server a new role
    // named after base); returns the name.
    QString UseUser(const QString& base)
    {
        m_app->m_pFiltersDB = nullptr;
        m_app->m_strUser = m_engine.SwitchUser(base, m_filtersDao, m_folder);
        m_app->m_pFiltersDB = m_filtersDao.get();
        return m_app->m_strUser;
    }

    // A State text: the member slots "1", the available ones "0", the rest "2".
    static QString State(const std::set<int>& members, const std::set<int>& available = {})
    {
        QString text(kElementSlots, QLatin1Char('2'));
        for (int s : available)
            text[s] = QLatin1Char('0');
        for (int s : members)
            text[s] = QLatin1Char('1');
        return text;
    }
    // The root's states as a State text: "1" for every element with lines.
    static QString RootState()
    {
        QString text(kElementSlots, QLatin1Char('2'));
        for (int s = 0; s < kElementSlots; ++s)
            if (HasLines(s))
                text[s] = QLatin1Char('1');
        return text;
    }

    int AddGroup(const QString& name, int parentId, const QString& state, const QString& user = QString())
    {
        return m_filters->AddGroup(name, parentId, user.isEmpty() ? kUser : user, state);
    }
    void AddFilter(const QString& name, int groupId, const QString& user = QString())
    {
        m_filters->AddFilter(name, groupId, user.isEmpty() ? kUser : user, QByteArray("doc"));
    }
    long long GroupRows(const QString& where = QString()) const
    {
        return m_filters->Count(QStringLiteral("GroupElem"), where);
    }
    long long FilterRows(const QString& where = QString()) const
    {
        return m_filters->Count(QStringLiteral("Filters"), where);
    }
    QString StoredState(int id) const
    {
        return m_filters->Scalar(QStringLiteral("SELECT State FROM GroupElem WHERE ID=%1").arg(id)).toString();
    }
    QString StoredName(int id) const
    {
        return m_filters->Scalar(QStringLiteral("SELECT Name FROM GroupElem WHERE ID=%1").arg(id)).toString();
    }
    static QString Text(const unsigned char* state)
    {
        QString text;
        for (int i = 0; i < kElementSlots; ++i)
            text += QChar(u'0' + state[i]);
        return text;
    }

    fixture::TestFolder m_folder;
    TestEngine m_engine;
    std::unique_ptr<TestFiltersDb> m_filters;
    std::unique_ptr<Context> m_app;
    std::unique_ptr<CDaoDatabase> m_linesDao;
    std::unique_ptr<CDaoDatabase> m_filtersDao;
};

using GroupTreeFixture = GroupTreeFixtureT<CBasicLinesContext>;
