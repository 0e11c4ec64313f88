#pragma once

#include "FakeFilterDialogs.h"
#include "SearchFixture.h"
#include "TestEngine.h"
#include "groups/GroupRules.h"

#include <QVariant>
#include <set>

// The search fixture's databases with groups of the user, the scripted
// filter dialogs as the context's, and filter documents made and opened as
// the framework does: views first, the default title, then the document's
// own creation or opening. Built for the server engine (TestEngine.h), the
// filters database is a fresh database of the test server and the user a
// role there.
class FilterStoreFixture : public SearchFixture {
protected:
    // Element slots of the fixture's elements.
    static constexpr int kFe = 25, kNi = 27, kCu = 28, kZn = 29, kAg = 46;

    void SetUp() override
    {
        SearchFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (kServerEngine) {
            ASSERT_NO_FATAL_FAILURE(m_engine.Start(m_app->m_strUser));
            if (IsSkipped())
                return;
            m_app->m_pFiltersDB = nullptr;
            m_filters = m_engine.OpenFiltersDb(m_folder);
            m_app->m_pFiltersDB = m_filters.get();
            m_app->m_strUser = m_engine.UserName();
        }
        m_db = m_engine.RawDb(m_folder, false);
        m_app->m_pFilterDialogs = &m_dialogs;
    }
    void TearDown() override
    {
        m_docs.clear();
        m_allViews.clear();
        m_db.reset();
        SearchFixture::TearDown();
        m_engine.Stop();
    }

    // The program's user becomes another one (on the server a new role
    // named after base); returns the name.
    QString UseUser(const QString& base)
    {
        m_app->m_pFiltersDB = nullptr;
        m_app->m_strUser = m_engine.SwitchUser(base, m_filters, m_folder);
        m_app->m_pFiltersDB = m_filters.get();
        return m_app->m_strUser;
    }

    int AddGroup(const QString& name, const std::set<int>& members, const QString& user = QString())
    {
        QString state(kElementSlots, QLatin1Char('0'));
        for (int s : members)
            state[s] = QLatin1Char('1');
        return m_db->AddGroup(name, 0, user.isEmpty() ? m_app->m_strUser : user, state);
    }
    static GroupState States(const std::set<int>& members)
    {
        GroupState state{};
        for (int s : members)
            state[static_cast<size_t>(s)] = Member;
        return state;
    }
    static FilterCreationChoice Creation(int groupId, const QString& name, const std::set<int>& members,
                                         bool inclusive = true)
    {
        FilterCreationChoice c;
        c.m_nGroupID = groupId;
        c.m_strGroupName = name;
        c.m_groupState = States(members);
        c.m_bInclusive = inclusive;
        return c;
    }

    // A document with its five recording views, titled as the framework
    // titles the n-th new document.
    CTarvoDoc* MakeDocument(int number = 1)
    {
        m_docs.push_back(std::make_unique<CTarvoDoc>(*m_app));
        m_allViews.push_back(std::make_unique<FakeViews>());
        CTarvoDoc* doc = m_docs.back().get();
        m_allViews.back()->Attach(*doc);
        doc->SetTitle(QStringLiteral("Tarvolin%1").arg(number));
        return doc;
    }
    FakeViews& ViewsOf(const CTarvoDoc* doc)
    {
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (m_docs[i].get() == doc)
                return *m_allViews[i];
        throw std::logic_error("no such document");
    }
    // What the views show once the window is up: the ticks of the elements,
    // and the criteria form's initial values for a new filter.
    void ShowInViews(CTarvoDoc* doc, bool initialValues)
    {
        FakeViews& v = ViewsOf(doc);
        v.list.m_checks.clear();
        for (int i = 0; i < doc->FilterElements().GetSize(); ++i)
            v.list.m_checks.push_back(doc->FilterElements().GetAt(i)->m_bChecked);
        if (initialValues) {
            v.form.m_criteria = FilterCriteria::WholeWaveLengths(m_app->m_limits);
            v.form.m_criteria.m_fDelta = 0.1f;
        } else {
            v.form.m_criteria = doc->Criteria();
        }
    }

    CTarvoDoc* NewFilter(const FilterCreationChoice& choice, int number = 1)
    {
        CTarvoDoc* doc = MakeDocument(number);
        m_dialogs.m_creations.push_back(choice);
        if (!doc->OnNewDocument())
            return nullptr;
        ShowInViews(doc, true);
        return doc;
    }
    // A new filter of the group saved under name.
    CTarvoDoc* SavedFilter(const FilterCreationChoice& choice, const QString& name)
    {
        CTarvoDoc* doc = NewFilter(choice);
        if (!doc)
            return nullptr;
        m_dialogs.m_names.push_back(name);
        return doc->SaveFilter() ? doc : nullptr;
    }
    CTarvoDoc* OpenFilter(const QString& name, int groupId, const QString& groupName)
    {
        CTarvoDoc* doc = MakeDocument();
        OpenFilterChoice choice;
        choice.m_nGroupID = groupId;
        choice.m_strGroupName = groupName;
        choice.m_strFilterName = name;
        m_dialogs.m_opens.push_back(choice);
        if (!doc->OnOpenDocument(QStringLiteral("File_name.tvf")))
            return nullptr;
        ShowInViews(doc, false);
        return doc;
    }
    // Takes a document out of the fixture's keeping (it deletes itself on close).
    CTarvoDoc* Release(CTarvoDoc* doc)
    {
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (m_docs[i].get() == doc) {
                m_docs[i].release();
                m_docs.erase(m_docs.begin() + static_cast<long>(i));
                break;
            }
        return doc;
    }

    long long FilterRows(const QString& where = QString()) const
    {
        return m_db->Count(QStringLiteral("Filters"), where);
    }
    QByteArray StoredContents(const QString& name) const
    {
        const QString sql = QStringLiteral("SELECT DocumentContents FROM Filters WHERE FilterName='%1'")
                                .arg(QString(name).replace(QLatin1Char('\''), QLatin1String("''")));
        return m_db->Scalar(sql).toByteArray();
    }

    FakeFilterDialogs m_dialogs;
    TestEngine m_engine;
    std::unique_ptr<TestFiltersDb> m_db;
    std::vector<std::unique_ptr<CTarvoDoc>> m_docs;
    std::vector<std::unique_ptr<FakeViews>> m_allViews;
};
