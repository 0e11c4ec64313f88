/*
 * Gives property tests a fresh database in a temporary folder for each test. SetUp writes the file
 * with a builder object, lets go of the builder, and opens the file again through CDaoDatabase as
 * the program would. A derived fixture can clear m_withTable to get a database without the
 * property table; it must do so before it calls this SetUp.
 */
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
        // Comes before the database is opened, because the application object supplies the
        // password.
        m_app = std::make_unique<CTarvoApp>(m_folder.Path());
        {
            const QStringList without = m_withTable ? QStringList() : QStringList{QStringLiteral("PropertyEn")};
            // The enclosing block takes lines out of scope before m_db opens the same file further
            // down.
            auto lines = m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), without);
            if (m_withTable) {
                // Columns not named here, such as Bulk modulus, stay empty, and tests count on
                // that. The values differ in type so that text, whole numbers, fractions and a
                // boolean are all read back.
                lines->AddProperty(26, {{QStringLiteral("Title"), QStringLiteral("Iron")},
                                        {QStringLiteral("Latin Title"), QStringLiteral("Ferrum")},
                                        {QStringLiteral("Symbol"), QStringLiteral("Fe")},
                                        {QStringLiteral("Group"), QStringLiteral("VIII")},
                                        {QStringLiteral("Sub Group"), true},
                                        {QStringLiteral("Period"), QStringLiteral("4")},
                                        {QStringLiteral("Row"), 4},
                                        {QStringLiteral("History"), QStringLiteral("Known since ancient times.")},
                                        {QStringLiteral("Atomic Weight"), 55.845},
                                        {QStringLiteral("Density of Solid"), 7874.0},
                                        {QStringLiteral("List of the literature"), QStringLiteral("Ref. 1")},
                                        {QStringLiteral("Melting Point,K"), 1811.0},
                                        {QStringLiteral("Boiling Point,K"), 3134.0},
                                        {QStringLiteral("Reflectivity"), 65},
                                        {QStringLiteral("Poissons ratio"), 0.29},
                                        {QStringLiteral("K"), 2},
                                        {QStringLiteral("L"), 8},
                                        {QStringLiteral("M"), 14},
                                        {QStringLiteral("N"), 2},
                                        {QStringLiteral("First ionization potential"), 7.9024678},
                                        {QStringLiteral("Crystal Structure"), QStringLiteral("bcc")}});
                // Sub Group is stored as false here and not set at all for helium, so tests can
                // tell "No" from nothing.
                lines->AddProperty(1, {{QStringLiteral("Symbol"), QStringLiteral("H")},
                                       {QStringLiteral("Sub Group"), false},
                                       {QStringLiteral("Melting Point,K"), 14.01}});
                lines->AddProperty(2);
            }
        }
        m_db = std::make_unique<CDaoDatabase>(nullptr);
        // The password travels inside the connection string, after ";pwd=".
        m_db->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true,
                   QStringLiteral(";pwd=") + m_app->LinesDbPassword());
    }
    void TearDown() override
    {
        // The database is closed here, while the temporary folder still exists; m_folder goes
        // later, with the fixture itself.
        m_app.reset();
        m_db.reset();
    }

    // Read once, in SetUp; changing it later has no effect.
    bool m_withTable = true;
    fixture::TestFolder m_folder;
    std::unique_ptr<CTarvoApp> m_app;
    std::unique_ptr<CDaoDatabase> m_db;
};
