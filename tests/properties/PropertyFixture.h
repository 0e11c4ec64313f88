#pragma once

#include "app/TarvoApp.h"
#include "data/Schema.h"
#include "platform/dao/DaoDatabase.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A lines database holding only PropertyEn, with iron, an element without a
// title and an element with every property empty, made in a temporary folder
// and set as the application's lines database.
class PropertyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = std::make_unique<CTarvoApp>(m_dir.path());
        m_db = std::make_unique<CDaoDatabase>(nullptr);
        m_db->Create(m_dir.filePath(QStringLiteral("Tarvo.dat")));
        if (m_withTable) {
            m_db->Execute(Schema::CreateTableStatement(QLatin1String(Schema::kPropertyEn)));
            Insert({"[Number]", "[Title]", "[Latin Title]", "[Symbol]", "[Group]", "[Sub Group]",
                    "[Period]", "[Row]", "[History]", "[Atomic Weight]", "[Density of Solid]",
                    "[List of the literature]", "[Melting Point,K]", "[Boiling Point,K]",
                    "[Reflectivity]", "[Poissons ratio]", "[K]", "[L]", "[M]", "[N]",
                    "[First ionization potential]", "[Crystal Structure]"},
                   {"26", "'Iron'", "'Ferrum'", "'Fe'", "'VIII'", "1", "'4'", "4",
                    "'Known since ancient times.'", "55.845", "7874", "'Ref. 1'", "1811",
                    "3134", "65", "0.29", "2", "8", "14", "2", "7.9024678", "'bcc'"});
            Insert({"[Number]", "[Symbol]", "[Sub Group]", "[Melting Point,K]"},
                   {"1", "'H'", "0", "14.01"});
            Insert({"[Number]"}, {"2"});
        }
        m_app->m_pLinesDB = m_db.get();
    }
    void TearDown() override
    {
        if (m_app)
            m_app->m_pLinesDB = nullptr;
        m_app.reset();
        m_db.reset();
    }
    void Insert(const QStringList& columns, const QStringList& values)
    {
        m_db->Execute(QStringLiteral("INSERT INTO PropertyEn (%1) VALUES (%2)")
                          .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }

    bool m_withTable = true;
    QTemporaryDir m_dir;
    std::unique_ptr<CTarvoApp> m_app;
    std::unique_ptr<CDaoDatabase> m_db;
};
