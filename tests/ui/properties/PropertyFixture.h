#pragma once

#include "DaoDatabase.h"
#include "Fixture.h"
#include "app/TarvoApp.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A lines database with iron, hydrogen without a title and helium with every
// property empty in PropertyEn, opened read-only with the application's
// password.
class PropertyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_app = std::make_unique<CTarvoApp>(m_folder.Path());
        {
            const QStringList without = m_withTable ? QStringList() : QStringList{QStringLiteral("PropertyEn")};
            auto lines = m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), without);
            if (m_withTable) {
                lines->AddProperty(26, {{"Title", "Iron"},
                                        {"Latin Title", "Ferrum"},
                                        {"Symbol", "Fe"},
                                        {"Group", "VIII"},
                                        {"Sub Group", true},
                                        {"Period", "4"},
                                        {"Row", 4},
                                        {"History", "Known since ancient times."},
                                        {"Atomic Weight", 55.845},
                                        {"Density of Solid", 7874.0},
                                        {"List of the literature", "Ref. 1"},
                                        {"Melting Point,K", 1811.0},
                                        {"Boiling Point,K", 3134.0},
                                        {"Reflectivity", 65},
                                        {"Poissons ratio", 0.29},
                                        {"K", 2},
                                        {"L", 8},
                                        {"M", 14},
                                        {"N", 2},
                                        {"First ionization potential", 7.9024678},
                                        {"Crystal Structure", "bcc"}});
                lines->AddProperty(1, {{"Symbol", "H"}, {"Sub Group", false}, {"Melting Point,K", 14.01}});
                lines->AddProperty(2);
            }
        }
        m_db = std::make_unique<CDaoDatabase>(nullptr);
        m_db->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true,
                   QStringLiteral(";pwd=") + m_app->LinesDbPassword());
    }
    void TearDown() override
    {
        m_app.reset();
        m_db.reset();
    }

    bool m_withTable = true;
    fixture::TestFolder m_folder;
    std::unique_ptr<CTarvoApp> m_app;
    std::unique_ptr<CDaoDatabase> m_db;
};
