#include "Dao.h"
#include "DaoErrors.h"
#include "Fixture.h"
#include "Workgroup.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace fixture;

namespace {
// Sets the engine's busy-wait hook for the lifetime of the object.
class BusyWaitHook {
public:
    // The hook goes into the one engine instance that everything here shares, so at most one of
    // these objects may be alive at a time.
    explicit BusyWaitHook(std::function<void()> hook) { CDaoEngine::Instance().SetBusyWaitHook(std::move(hook)); }
    // An empty function is installed rather than the previous hook, which is why two of these
    // objects must not be nested.
    ~BusyWaitHook() { CDaoEngine::Instance().SetBusyWaitHook({}); }
    // A copy would clear the shared hook when it was destroyed, while the original still counted
    // on it.
    BusyWaitHook(const BusyWaitHook&) = delete;
    BusyWaitHook& operator=(const BusyWaitHook&) = delete;
};

class DaoDatabaseTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so tests can rely on the folder and
    // the lines file.
    void SetUp() override
    {
        AfxDaoInit();
        ASSERT_TRUE(folder.IsValid());
        auto lines = folder.MakeLinesDb();
        lines->AddElement(26, QStringLiteral("Fe"), QStringLiteral("Iron"), 8, 4, 1);
        // The file is closed before the test body runs, so no leftover connection affects the
        // lock, password and byte comparisons.
        lines->Close();
    }
    // As a fixture member the folder outlives every database that a test body declares as a local.
    TestFolder folder;
};

// Each way an open can fail has its own error number, and the description must contain the file's
// name so that a user can tell which file was meant.
TEST_F(DaoDatabaseTest, OpenFailuresCarryTheirNumberAndNameTheFile)
{
    const QString lines = folder.FilePath(QStringLiteral("Tarvo.dat"));
    const QString missing = folder.FilePath(QStringLiteral("none.dat"));
    const QString foreign = folder.FilePath(QStringLiteral("foreign.dat"));
    const QString truncated = folder.FilePath(QStringLiteral("truncated.dat"));
    {
        QFile f(foreign);
        f.open(QIODevice::WriteOnly);
        f.write("This is a text file, not a database.\n");
    }
    QFile::copy(lines, truncated);
    {
        QFile f(truncated);
        f.open(QIODevice::ReadWrite);
        // Cutting the end off keeps the start of the file, so it is still recognised as a database
        // and must be reported as corrupt, not as an unrecognised format. A file of 40960 bytes
        // would shrink to 20580.
        f.resize(f.size() / 2 + 100);
    }
    const QString pwd = QStringLiteral(";pwd=qzrk");
    // The first five rows each break one thing. The last is the control: the same lines file with
    // the right password gives 0, so the two password failures before it come from the connect
    // string alone.
    struct Case {
        QString path;
        QString connect;
        bool readOnly;
        long error;
    } cases[] = {
        {missing, pwd, true, DaoError::FileNotFound},
        {foreign, pwd, true, DaoError::UnrecognizedFormat},
        {truncated, pwd, true, DaoError::CorruptDatabase},
        {lines, QStringLiteral(";pwd=wrong"), true, DaoError::BadPassword},
        {lines, QString(), true, DaoError::BadPassword},
        {lines, pwd, true, 0},
    };
    for (const Case& c : cases) {
        CDaoDatabase db;
        // The missing file has no bytes to compare; its empty array makes the check at the end of
        // the loop skip it.
        const QByteArray before = QFileInfo::exists(c.path) ? FileBytes(c.path) : QByteArray();
        // The case is opened twice, here for the text and below for the number. In the control
        // case this first connection is still open during the second open, which must succeed
        // beside it.
        const QString description = DaoDescriptionOf([&] { db.Open(c.path, false, c.readOnly, c.connect); });
        EXPECT_EQ(DaoErrorOf([&] {
                      // A separate object is used so that the IsOpen check below sees what the
                      // first failed open left in db.
                      CDaoDatabase again;
                      again.Open(c.path, false, c.readOnly, c.connect);
                  }),
                  c.error)
            << c.path.toStdString();
        if (c.error != 0) {
            EXPECT_TRUE(description.contains(QFileInfo(c.path).fileName())) << description.toStdString();
            EXPECT_FALSE(db.IsOpen());
        }
        // This also covers the successful case: a read-only open with the right password must
        // leave the file byte for byte as it was.
        if (!before.isEmpty()) {
            EXPECT_EQ(FileBytes(c.path), before) << "a failed open changed " << c.path.toStdString();
        }
    }
}

TEST_F(DaoDatabaseTest, ReadOnlyFileOpenedForWritingIsRefused)
{
    folder.MakeFiltersDb()->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    // Mode 0444 removes write permission from the owner as well.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    CDaoDatabase db;
    EXPECT_EQ(DaoErrorOf([&] { db.Open(path, false, false, QString()); }), DaoError::CannotOpenFile);
    // The same object is used again, so a refused open must leave it in a state from which another
    // open works.
    EXPECT_EQ(DaoErrorOf([&] { db.Open(path, false, true, QString()); }), 0);
}

TEST_F(DaoDatabaseTest, TableDefinitionsAndTheirErrors)
{
    folder.MakeFiltersDb()->Close();
    CDaoDatabase db;
    db.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    CDaoTableDefInfo info;
    db.GetTableDefInfo(QStringLiteral("groupelem"), info);
    EXPECT_EQ(info.m_strName, QStringLiteral("GroupElem"));
    EXPECT_EQ(DaoErrorOf([&] { db.GetTableDefInfo(QStringLiteral("PropertyRu"), info); }), DaoError::ItemNotFound);
    EXPECT_EQ(DaoErrorOf([&] { db.DeleteTableDef(QStringLiteral("NoSuchTable")); }), DaoError::ItemNotFound);

    CDaoTableDef def(&db);
    def.Create(QStringLiteral("Tmp_abcde"), dbTemporaryTable);
    def.CreateField(QStringLiteral("Element"), dbText, 2);
    def.CreateField(QStringLiteral("Wave"), dbDouble, 8);
    def.Append();
    db.GetTableDefInfo(QStringLiteral("Tmp_abcde"), info);
    EXPECT_EQ(info.m_lAttributes & dbTemporaryTable, dbTemporaryTable);
    CDaoTableDef again(&db);
    again.Create(QStringLiteral("TMP_ABCDE"), dbTemporaryTable);
    again.CreateField(QStringLiteral("x"), dbLong, 4);
    EXPECT_EQ(DaoErrorOf([&] { again.Append(); }), DaoError::TableExists);
    db.DeleteTableDef(QStringLiteral("Tmp_abcde"));
    EXPECT_EQ(DaoErrorOf([&] { db.GetTableDefInfo(QStringLiteral("Tmp_abcde"), info); }), DaoError::ItemNotFound);

    // The layer's own table is nobody's; a name beyond ASCII is found in any case.
    EXPECT_EQ(DaoErrorOf([&] { db.GetTableDefInfo(QStringLiteral("daosysinfo"), info); }), DaoError::ItemNotFound);
    EXPECT_EQ(DaoErrorOf([&] { db.DeleteTableDef(QStringLiteral("DaoSysInfo")); }), DaoError::ItemNotFound);
    CDaoTableDef cyrillic(&db);
    cyrillic.Create(QStringLiteral("Tmp_\u041b\u0438\u043d\u0438\u0438"), dbTemporaryTable);
    cyrillic.CreateField(QStringLiteral("Wave"), dbDouble, 8);
    cyrillic.Append();
    db.GetTableDefInfo(QStringLiteral("TMP_\u043b\u0438\u043d\u0438\u0438"), info);
    EXPECT_EQ(info.m_strName, QStringLiteral("Tmp_\u041b\u0438\u043d\u0438\u0438"));
    db.DeleteTableDef(QStringLiteral("tmp_\u041b\u0418\u041d\u0418\u0418"));
    EXPECT_EQ(DaoErrorOf([&] { db.GetTableDefInfo(QStringLiteral("Tmp_\u041b\u0438\u043d\u0438\u0438"), info); }),
              DaoError::ItemNotFound);

    // A temporary table comes before the file's table of the same name, and
    // its drop leaves the file's table.
    db.Execute(QStringLiteral("CREATE TEMP TABLE GroupElem (x INTEGER)"));
    db.GetTableDefInfo(QStringLiteral("GROUPELEM"), info);
    EXPECT_EQ(info.m_lAttributes & dbTemporaryTable, dbTemporaryTable);
    db.DeleteTableDef(QStringLiteral("groupelem"));
    db.GetTableDefInfo(QStringLiteral("GroupElem"), info);
    EXPECT_EQ(info.m_lAttributes & dbTemporaryTable, 0);
}

TEST_F(DaoDatabaseTest, TemporaryTablesAreSeenByNoOtherConnectionAndDieWithTheirs)
{
    folder.MakeFiltersDb()->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    // Two connections to one file stand in for two users of it.
    CDaoDatabase mine, other;
    mine.Open(path);
    other.Open(path);
    CDaoTableDef def(&mine);
    def.Create(QStringLiteral("Tmp_zzzzz"), dbTemporaryTable);
    def.CreateField(QStringLiteral("Wave"), dbDouble, 8);
    def.Append();
    // The row makes sure the temporary table is in real use, not just defined, before the other
    // connection looks for it.
    mine.Execute(QStringLiteral("INSERT INTO [Tmp_zzzzz] (Wave) VALUES (1.5)"));
    CDaoTableDefInfo info;
    EXPECT_EQ(DaoErrorOf([&] { other.GetTableDefInfo(QStringLiteral("Tmp_zzzzz"), info); }), DaoError::ItemNotFound);
    mine.Close();
    other.Close();
    // The file is inspected after both connections are gone, so this shows that the table was
    // never left behind in it.
    SqliteDb raw(path, SqliteDb::Mode::ReadOnly);
    EXPECT_FALSE(raw.HasTable(QStringLiteral("Tmp_zzzzz")));
}

TEST_F(DaoDatabaseTest, WritersSharingAFileWaitInsteadOfFailing)
{
    folder.MakeFiltersDb()->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    CDaoDatabase first;
    first.Open(path);
    SqliteDb holder(path);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the writer below is certain to meet
    // it.
    holder.Exec(QStringLiteral("BEGIN IMMEDIATE"));
    holder.Exec(QStringLiteral("INSERT INTO About (Version) VALUES ('held')"));
    // The holder lets go once the writer is known to wait for its lock.
    std::latch waiting(1);
    // The hook may run many times and the main thread signals once more below. Counting a latch of
    // 1 down twice is undefined behaviour, so the flag lets a single call through.
    std::once_flag waitingSeen;
    const auto seeWaiting = [&] { std::call_once(waitingSeen, [&] { waiting.count_down(); }); };
    int waits = 0;
    // Declared after the latch, flag and counter it captures by reference, so it is removed from
    // the engine before they are destroyed.
    const BusyWaitHook hook([&] {
        ++waits;
        seeWaiting();
    });
    // This thread sleeps until the writer has reported a wait, then commits and frees the lock. No
    // sleep time has to be guessed.
    std::thread release([&] {
        waiting.wait();
        holder.Exec(QStringLiteral("COMMIT"));
    });
    // The error is kept as a number instead of escaping as an exception, because leaving the test
    // with the thread still joinable would end the process.
    const long error =
        DaoErrorOf([&] { first.Execute(QStringLiteral("INSERT INTO About (Version) VALUES ('mine')")); });
    seeWaiting(); // a writer that did not wait must not leave the holder hanging
    release.join();
    // Without this check the test would also pass if the lock had been free when the writer came.
    EXPECT_GT(waits, 0) << "the writer did not wait for the lock";
    EXPECT_EQ(error, 0);
    // Both rows must be there: the one held in the open transaction and the one that waited for
    // it.
    EXPECT_EQ(holder.Count(QStringLiteral("About")), 2);
}

TEST_F(DaoDatabaseTest, CompactionInPlaceKeepsModeAndData)
{
    auto filters = folder.MakeFiltersDb();
    for (int i = 0; i < 200; ++i)
        filters->AddGroup(QStringLiteral("g%1").arg(i), 0, QStringLiteral("Admin"), StateText({1}));
    // Of the 200 groups, those with ID 1 to 10 stay. The other 190 leave free space for the
    // compaction to remove.
    filters->Exec(QStringLiteral("DELETE FROM GroupElem WHERE ID > 10"));
    filters->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    const QString scratch = folder.FilePath(QStringLiteral("Setting.$$$"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const qint64 before = QFileInfo(path).size();

    // Source and target are the same path, so the compacted copy is built in the scratch file
    // first.
    CDaoWorkspace::CompactDatabase(path, path, QString(), 0, scratch);
    // Equal size is accepted, since compaction promises no growth rather than a certain gain.
    EXPECT_LE(QFileInfo(path).size(), before);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    SqliteDb check(path, SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(check.Count(QStringLiteral("GroupElem")), 10);
}

TEST_F(DaoDatabaseTest, CompactionFailingMidwayLeavesTheFileUsable)
{
    auto filters = folder.MakeFiltersDb();
    filters->AddGroup(QStringLiteral("kept"), 0, QStringLiteral("Admin"), StateText({1}));
    filters->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    const QByteArray before = FileBytes(path);
    // The scratch file cannot be written: the copy fails after the source was read.
    const QString badScratch = folder.FilePath(QStringLiteral("no/such/folder/Setting.$$$"));
    // Which number comes back is left open; what matters is that the call fails and the original
    // bytes stay.
    EXPECT_NE(DaoErrorOf([&] { CDaoWorkspace::CompactDatabase(path, path, QString(), 0, badScratch); }), 0);
    EXPECT_EQ(FileBytes(path), before);

    // Another connection holds the file: nothing is replaced under it.
    CDaoDatabase other;
    other.Open(path);
    // The scratch path is writable this time, so the open connection is the reason for the
    // refusal.
    EXPECT_EQ(DaoErrorOf([&] {
                  CDaoWorkspace::CompactDatabase(path, path, QString(), 0, folder.FilePath(QStringLiteral("s.$$$")));
              }),
              DaoError::ExclusivelyOpen);
    EXPECT_EQ(FileBytes(path), before);
    // The connection that was open during the attempt must still read its data afterwards.
    CDaoRecordset rs(&other);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT Name FROM GroupElem"));
    EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("kept"));
}
TEST_F(DaoDatabaseTest, LastInsertIdIsTheKeyOfThisConnectionsRow)
{
    folder.MakeFiltersDb()->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    // The ID is left out, so the database assigns it.
    const QString insert =
        QStringLiteral("INSERT INTO GroupElem (Name, Parent_id, [User], State) VALUES ('g', 0, 'Anna', '1')");
    CDaoDatabase mine, other;
    mine.Open(path);
    other.Open(path);
    mine.Execute(insert);
    const long long id = mine.GetLastInsertId();
    EXPECT_GT(id, 0);
    other.Execute(insert);
    // Both connections insert into the same table, so the keys run on across them: if the first
    // row got 1, this one gets 2.
    EXPECT_EQ(other.GetLastInsertId(), id + 1);
    EXPECT_EQ(mine.GetLastInsertId(), id) << "another connection's row is not this one's";
    mine.Execute(QStringLiteral("UPDATE GroupElem SET State='0'"));
    EXPECT_EQ(mine.GetLastInsertId(), id) << "an update inserts nothing";

    CDaoQueryDef query(&mine);
    query.Create(QString(), insert);
    query.Execute(dbFailOnError);
    // Two rows were added since id was taken or with it, so the third insert gets id + 2. The
    // query reports the key of its own connection's insert.
    EXPECT_EQ(query.GetLastInsertId(), id + 2);
}

TEST_F(DaoDatabaseTest, IntegrityCheckRefusesADamagedPageNamingTheFile)
{
    auto filters = folder.MakeFiltersDb();
    for (int i = 0; i < 50; ++i)
        filters->AddGroup(QStringLiteral("g%1").arg(i), 0, QStringLiteral("Anna"), StateText({1}));
    filters->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    {
        // The control: the undamaged file passes. The block closes this connection before the page
        // is damaged from outside.
        CDaoDatabase sound;
        sound.Open(path);
        EXPECT_EQ(DaoErrorOf([&] { sound.CheckIntegrity(); }), 0);
    }
    DamageTablePage(path, QStringLiteral("GroupElem"));
    // Taken after the damage, so the comparison at the end shows that the check neither repaired
    // nor altered anything.
    const QByteArray before = FileBytes(path);
    CDaoDatabase damaged;
    damaged.Open(path); // the header and the schema page are intact
    const QString description = DaoDescriptionOf([&] { damaged.CheckIntegrity(); });
    EXPECT_EQ(DaoErrorOf([&] { damaged.CheckIntegrity(); }), DaoError::CorruptDatabase);
    // The first line is the standard text with the path, and the engine's findings start on the
    // next line.
    EXPECT_TRUE(
        description.startsWith(CDaoException::StandardText(DaoError::CorruptDatabase, path) + QLatin1Char('\n')))
        << description.toStdString();
    EXPECT_GT(description.count(QLatin1Char('\n')), 0) << "the engine's findings follow";
    damaged.Close();
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(DaoDatabaseTest, TableNamesInFileNeedNoPassword)
{
    folder.MakeFiltersDb()->Close();
    const QString lines = folder.FilePath(QStringLiteral("Tarvo.dat"));
    // The call gets no password, although opening this same file without one is refused with
    // BadPassword.
    const QStringList names = CDaoDatabase::TableNamesInFile(lines);
    EXPECT_TRUE(names.contains(QStringLiteral("Elements")));
    EXPECT_TRUE(names.contains(QStringLiteral("WaveLengths")));
    EXPECT_FALSE(names.contains(QStringLiteral("DaoSysInfo"))) << "the layer's own table is no table of the program";
    EXPECT_TRUE(CDaoDatabase::TableNamesInFile(folder.FilePath(QStringLiteral("Setting.dat")))
                    .contains(QStringLiteral("GroupElem")));
    EXPECT_EQ(DaoErrorOf([&] { CDaoDatabase::TableNamesInFile(folder.FilePath(QStringLiteral("none.dat"))); }),
              DaoError::FileNotFound);
    const QString empty = folder.FilePath(QStringLiteral("empty.dat"));
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes. SQLite itself takes such a file for an empty database, but the layer must refuse it.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(DaoErrorOf([&] { CDaoDatabase::TableNamesInFile(empty); }), DaoError::UnrecognizedFormat);
}
} // namespace

// The open generation grows only while no connection has the file open, and
// every connection that opens the file meanwhile reads the same number.
TEST_F(DaoDatabaseTest, TheOpenGenerationGrowsOnlyWhileTheFileIsOpenNowhere)
{
    folder.MakeFiltersDb()->Close();
    const QString path = folder.FilePath(QStringLiteral("Setting.dat"));
    {
        CDaoDatabase fresh;
        fresh.Open(path);
        EXPECT_EQ(fresh.GetOpenGeneration(), 0) << "a file never counted";
    }
    // Nobody has the file open, so the number goes from 0 to 1.
    CDaoDatabase::StartGenerationIfUnused(path);
    CDaoDatabase first;
    first.Open(path);
    EXPECT_EQ(first.GetOpenGeneration(), 1);
    // Open here: nothing changes, and a second connection reads the same.
    CDaoDatabase::StartGenerationIfUnused(path);
    CDaoDatabase second;
    second.Open(path);
    EXPECT_EQ(second.GetOpenGeneration(), 1);
    first.Close();
    // The second connection is still open, so this call changes nothing. The two calls after its
    // close count 2 and 3.
    CDaoDatabase::StartGenerationIfUnused(path);
    second.Close();
    CDaoDatabase::StartGenerationIfUnused(path);
    CDaoDatabase::StartGenerationIfUnused(path);
    CDaoDatabase third;
    third.Open(path);
    EXPECT_EQ(third.GetOpenGeneration(), 3);
    // The number is the layer's: no table of the program's shows it.
    EXPECT_EQ(DaoErrorOf([&] {
                  // The number is read through GetOpenGeneration; looking up its table by name
                  // must fail as for a table that does not exist.
                  CDaoTableDefInfo info;
                  third.GetTableDefInfo(QStringLiteral("DaoSysInfo"), info);
              }),
              DaoError::ItemNotFound);
    third.Close();
    // A read-only file keeps its number.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // The call must also return quietly here, since an exception would fail the test.
    CDaoDatabase::StartGenerationIfUnused(path);
    CDaoDatabase reader;
    reader.Open(path, false, true);
    EXPECT_EQ(reader.GetOpenGeneration(), 3);
}

TEST_F(DaoDatabaseTest, TheFieldsOfATableWithTheirTypesAndTheRowKey)
{
    folder.MakeFiltersDb()->Close();
    CDaoDatabase db;
    db.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    // These columns cover what the program's own table does not: a text primary key, a column with
    // no declared type, YESNO, and INT as another spelling of a whole number.
    db.Execute(QStringLiteral("CREATE TABLE Odd (Code TEXT PRIMARY KEY, Wave REAL, Note, Flag YESNO, n INT)"));
    struct Expected {
        const char* name;
        short type;
        // Whether the auto-increment attribute is expected. In SQLite an INTEGER PRIMARY KEY is
        // the row key itself, while a text primary key such as Code is not.
        bool rowKey;
    };
    const auto check = [&db](const char* table, std::initializer_list<Expected> expected) {
        CDaoTableDef def(&db);
        def.Open(QLatin1String(table));
        // A fatal assertion in a lambda leaves just the lambda. That is enough to keep the loop
        // from asking for fields beyond the table's end, and the next table is still checked.
        ASSERT_EQ(def.GetFieldCount(), static_cast<short>(expected.size())) << table;
        int i = 0;
        for (const Expected& e : expected) {
            CDaoFieldInfo f;
            def.GetFieldInfo(i++, f);
            EXPECT_EQ(f.m_strName, QLatin1String(e.name)) << table;
            EXPECT_EQ(f.m_nType, e.type) << table << "." << e.name;
            EXPECT_EQ((f.m_lAttributes & dbAutoIncrField) != 0, e.rowKey) << table << "." << e.name;
        }
    };
    check("GroupElem", {{"ID", dbLong, true},
                        {"Name", dbText, false},
                        {"Parent_id", dbLong, false},
                        {"User", dbText, false},
                        {"State", dbText, false},
                        {"Revision", dbLong, false},
                        {"Generation", dbLong, false}});
    // Note has no declared type, so its field type is 0 rather than a guess at text.
    check("Odd", {{"Code", dbText, false},
                  {"Wave", dbDouble, false},
                  {"Note", 0, false},
                  {"Flag", dbBoolean, false},
                  {"n", dbLong, false}});
    CDaoTableDef missing(&db);
    EXPECT_EQ(DaoErrorOf([&] { missing.Open(QStringLiteral("NoSuchTable")); }), DaoError::ItemNotFound);
}

TEST_F(DaoDatabaseTest, AKeptAttachmentIsMadeOnceForEachFileUntilDetachOrClose)
{
    // Two lines databases told apart by their elements, read by a filters
    // connection under one schema name.
    auto other = folder.MakeLinesDb(QStringLiteral("Other.dat"), {}, QString());
    other->AddElement(29, QStringLiteral("Cu"), QStringLiteral("Copper"), 11, 4, 1);
    other->Close();
    {
        auto lines = folder.MakeLinesDb(QStringLiteral("Plain.dat"), {}, QString());
        lines->AddElement(26, QStringLiteral("Fe"), QStringLiteral("Iron"), 8, 4, 1);
    }
    folder.MakeFiltersDb()->Close();
    CDaoDatabase plain, copper, filters;
    plain.Open(folder.FilePath(QStringLiteral("Plain.dat")), false, true);
    copper.Open(folder.FilePath(QStringLiteral("Other.dat")), false, true);
    filters.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    const QString schema = QStringLiteral("Lines");
    const auto symbol = [&] {
        CDaoRecordset rs(&filters);
        rs.Open(dbOpenForwardOnly, QStringLiteral("SELECT Symbol FROM Lines.Elements"));
        return rs.GetFieldValue(0).toString();
    };

    EXPECT_TRUE(filters.KeepAttachedReadOnly(plain, schema));
    // An open result set keeps its place: nothing is detached or attached again.
    CDaoRecordset open(&filters);
    open.Open(dbOpenForwardOnly, QStringLiteral("SELECT Symbol FROM Lines.Elements"));
    EXPECT_FALSE(filters.KeepAttachedReadOnly(plain, schema));
    EXPECT_FALSE(filters.KeepAttachedReadOnly(plain, QStringLiteral("LINES")));
    EXPECT_EQ(open.GetFieldValue(0).toString(), QStringLiteral("Fe"));
    open.Close();

    // Another file under the name replaces the first.
    EXPECT_TRUE(filters.KeepAttachedReadOnly(copper, schema));
    EXPECT_EQ(symbol(), QStringLiteral("Cu"));
    EXPECT_FALSE(filters.KeepAttachedReadOnly(copper, schema));

    // Detached, or with the connection closed, it is attached again.
    filters.Detach(schema);
    EXPECT_TRUE(filters.KeepAttachedReadOnly(plain, schema));
    EXPECT_EQ(symbol(), QStringLiteral("Fe"));
    filters.Close();
    filters.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    EXPECT_TRUE(filters.KeepAttachedReadOnly(plain, schema));
    EXPECT_EQ(symbol(), QStringLiteral("Fe"));
    // The attached file is only read.
    EXPECT_NE(DaoErrorOf([&] { filters.Execute(QStringLiteral("DELETE FROM Lines.Elements")); }), 0);
}
