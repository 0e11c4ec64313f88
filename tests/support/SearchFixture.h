#pragma once

#include "Dao.h"
#include "FakeViews.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "data/BasicLinesContext.h"
#include "data/LinesInfo.h"
#include "filter/TarvoDoc.h"

#include <gtest/gtest.h>
#include <memory>

// A lines database with a few lines of Cu, Fe, Ni, Ag and Zn, an empty
// filters database, the application over both, and a filter document of the
// group Cu, Fe, Ni with the five recording views attached.
class SearchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        auto lines = m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), m_withoutTables, QString());
        lines->AddStandardElements();
        if (!m_withoutTables.contains(QStringLiteral("TableHeader")))
            lines->AddStandardCaptions();
        AddLines(*lines);
        lines->Close();
        m_folder.MakeFiltersDb()->Close();

        m_app = std::make_unique<CBasicLinesContext>();
        m_app->m_strUser = QStringLiteral("Admin");
        m_lines = std::make_unique<CDaoDatabase>(nullptr);
        m_lines->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true, QString());
        m_filters = std::make_unique<CDaoDatabase>(nullptr);
        m_filters->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)), false, false, QString());
        m_app->m_pLinesDB = m_lines.get();
        m_app->m_pFiltersDB = m_filters.get();
        ASSERT_TRUE(LoadElementTable(*m_lines, m_app->m_aElements));
        if (m_withoutTables.isEmpty()) {
            ASSERT_TRUE(LoadLineLimits(*m_lines, m_app->m_limits));
        }
    }

    void TearDown() override
    {
        m_views.reset();
        m_doc.reset();
        m_app->m_pLinesDB = nullptr;
        m_app->m_pFiltersDB = nullptr;
        m_filters.reset();
        m_lines.reset();
        m_app.reset();
    }

    virtual void AddLines(fixture::LinesDb& db)
    {
        AddWave(db, "Cu", 3247.54, 500, 200);
        AddWave(db, "Cu", 3273.96, 300, QVariant());
        AddWave(db, "Cu", 3000.00, 20, 10);
        AddWave(db, "Fe", 2599.40, 100, 1000);
        AddWave(db, "Fe", 3000.00, QVariant(), 50);
        AddWave(db, "Ni", 3000.05, 50, 60);
        AddWave(db, "Ni", 3414.76, 1000, 300);
        AddWave(db, "Ag", 3280.68, 1000, 500);
        AddWave(db, "Zn", 3302.59, 800, 400);
    }

    static void AddWave(fixture::LinesDb& db, const char* element, double wave, const QVariant& arc,
                        const QVariant& spark, const QVariant& ionisation = 1)
    {
        fixture::WaveLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        l.arc = arc;
        l.spark = spark;
        l.ionisation = ionisation;
        l.ionRely1 = 1;
        db.AddWaveLine(l);
    }

    // A document of the group Cu, Fe, Ni over the whole range of WaveLengths.
    void MakeDoc(bool inclusive = true,
                 const QStringList& symbols = {QStringLiteral("Cu"), QStringLiteral("Fe"), QStringLiteral("Ni")})
    {
        m_views.reset();
        m_doc = std::make_unique<CTarvoDoc>(*m_app);
        m_doc->SetInclusive(inclusive);
        for (const QString& s : symbols)
            for (const ElementInfo& e : m_app->m_aElements)
                if (e.symbol == s)
                    m_doc->AddElement(e.symbol, e.name, e.z);
        FilterCriteria c = FilterCriteria::WholeWaveLengths(m_app->m_limits);
        c.m_fDelta = 0.1f;
        m_doc->SetCriteria(c);
        m_doc->SetResultByWavelengths(true);
        m_views = std::make_unique<FakeViews>();
        m_views->Attach(*m_doc);
    }

    // The result set's rows of the fixture's document (or of doc) as
    // "Element Wave", in its order.
    QStringList ResultRows(CTarvoDoc* doc = nullptr)
    {
        QStringList rows;
        CDaoRecordset& rs = (doc ? doc : m_doc.get())->ResultSet();
        if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF()))
            return rows;
        const long saved = rs.GetAbsolutePosition();
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            rows << QStringLiteral("%1 %2")
                        .arg(rs.GetFieldValue(0).toString())
                        .arg(rs.GetFieldValue(1).toDouble(), 0, 'f', 2);
        if (saved >= 0)
            rs.SetAbsolutePosition(saved);
        return rows;
    }

    bool TableExists(const QString& name)
    {
        CDaoTableDefInfo info;
        try {
            m_filters->GetTableDefInfo(name, info);
        } catch (const CDaoException&) {
            return false;
        }
        return true;
    }

    QStringList m_withoutTables;
    fixture::TestFolder m_folder;
    // The program as the document sees it.
    std::unique_ptr<CBasicLinesContext> m_app;
    std::unique_ptr<CDaoDatabase> m_lines;
    std::unique_ptr<CDaoDatabase> m_filters;
    std::unique_ptr<CTarvoDoc> m_doc;
    std::unique_ptr<FakeViews> m_views;
    MessageBoxRecorder m_boxes;
};
