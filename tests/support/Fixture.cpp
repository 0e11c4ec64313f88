#include "Fixture.h"

#include "DaoPassword.h"
#include "StandardData.h"
#include "Workgroup.h"
#include "data/Schema.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace fixture {
namespace {
[[noreturn]] void Fail(sqlite3* db, const QString& what)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
}

// A prepared statement that finalizes itself.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            Fail(db, sql);
    }
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void Bind(int index, const QVariant& v)
    {
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(m_st, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::SChar:
            case QMetaType::Char:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_st, index, v.toLongLong());
                break;
            case QMetaType::Float:
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_st, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(m_st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            Fail(m_db, QStringLiteral("bind"));
    }

    bool Step()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            Fail(m_db, QString::fromUtf8(sqlite3_sql(m_st)));
        return false;
    }

    QVariant Column(int i) const
    {
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_st, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_st, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                                              sqlite3_column_bytes(m_st, i)));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, i)), sqlite3_column_bytes(m_st, i)));
        default:
            return QVariant();
        }
    }
    int ColumnCount() const { return sqlite3_column_count(m_st); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

void AddIf(Row& row, const char* column, const QVariant& v)
{
    if (v.isValid() && !v.isNull())
        row.emplace_back(QLatin1String(column), v);
}
} // namespace

SqliteDb::SqliteDb(const QString& path, Mode mode) : m_strPath(path)
{
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    else if (mode == Mode::ReadOnly)
        flags = SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error(QStringLiteral("open %1: %2").arg(path, msg).toStdString());
    }
    sqlite3_busy_timeout(m_db, 5000);
}

SqliteDb::~SqliteDb()
{
    Close();
}

void SqliteDb::Close()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

void SqliteDb::Exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw std::runtime_error(QStringLiteral("%1: %2").arg(sql, msg).toStdString());
    }
}

long long SqliteDb::Insert(const QString& table, const Row& row)
{
    QStringList names, marks;
    for (const auto& [column, value] : row) {
        names << Schema::Bracket(column);
        marks << QStringLiteral("?");
    }
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Schema::Bracket(table))
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(Schema::Bracket(table), names.join(QStringLiteral(", ")),
                                                   marks.join(QStringLiteral(", ")));
    Stmt st(m_db, sql);
    for (size_t i = 0; i < row.size(); ++i)
        st.Bind(int(i) + 1, row[i].second);
    st.Step();
    return sqlite3_last_insert_rowid(m_db);
}

long long SqliteDb::Count(const QString& table, const QString& where) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(Schema::Bracket(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return Scalar(sql).toLongLong();
}

QVariant SqliteDb::Scalar(const QString& sql) const
{
    Stmt st(m_db, sql);
    return st.Step() ? st.Column(0) : QVariant();
}

std::vector<QVariantList> SqliteDb::Rows(const QString& sql) const
{
    Stmt st(m_db, sql);
    std::vector<QVariantList> rows;
    while (st.Step()) {
        QVariantList row;
        for (int i = 0; i < st.ColumnCount(); ++i)
            row << st.Column(i);
        rows.push_back(row);
    }
    return rows;
}

bool SqliteDb::HasTable(const QString& table) const
{
    Stmt st(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    st.Bind(1, table);
    return st.Step();
}

std::vector<std::pair<QString, QString>> SqliteDb::Columns(const QString& table) const
{
    std::vector<std::pair<QString, QString>> out;
    for (const QVariantList& r : Rows(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::Bracket(table))))
        out.emplace_back(r.at(1).toString(), r.at(2).toString());
    return out;
}

void LinesDb::AddElement(int z, const QString& symbol, const QString& name, int group, int period, int metal)
{
    Insert(QLatin1String(Schema::kElements), {{QLatin1String(Schema::kElementsZ), z},
                                              {QLatin1String(Schema::kElementsName), name},
                                              {QLatin1String(Schema::kElementsSymbol), symbol},
                                              {QLatin1String(Schema::kElementsPeriod), period},
                                              {QLatin1String(Schema::kElementsMetal), metal},
                                              {QLatin1String(Schema::kElementsGroup), group}});
}

void LinesDb::AddStandardElements()
{
    Exec(QStringLiteral("BEGIN"));
    for (const StandardElement& e : StandardElements())
        AddElement(e.z, QLatin1String(e.symbol), QLatin1String(e.name), e.group, e.period, e.metal);
    Exec(QStringLiteral("COMMIT"));
}

void LinesDb::AddWaveLine(const WaveLine& l)
{
    using namespace Schema;
    Row row{{QLatin1String(kElement), l.element}, {QLatin1String(kWave), l.wave}};
    AddIf(row, kIonisation, l.ionisation);
    AddIf(row, kIonisation2, l.ionisation2);
    AddIf(row, kIonRely1, l.ionRely1);
    AddIf(row, kIonRely2, l.ionRely2);
    AddIf(row, kArc, l.arc);
    AddIf(row, kSpark, l.spark);
    AddIf(row, kSelfReversalA, l.selfReversalA);
    AddIf(row, kSelfReversalS, l.selfReversalS);
    AddIf(row, kHarrison, l.harrison);
    AddIf(row, kKant, l.kant);
    AddIf(row, kGas, l.gas);
    AddIf(row, kSnoska, l.snoska);
    Insert(QLatin1String(kWaveLengths), row);
}

void LinesDb::AddElementLine(const ElementLine& l)
{
    using namespace Schema;
    Row row{{QLatin1String(kElement), l.element}, {QLatin1String(kWave), l.wave}};
    AddIf(row, kExcitation, l.excitation);
    AddIf(row, kExcitation2, l.excitation2);
    AddIf(row, kExcitation3, l.excitation3);
    AddIf(row, kIonisation, l.ionisation);
    AddIf(row, kIonisation2, l.ionisation2);
    AddIf(row, kIonisation3, l.ionisation3);
    AddIf(row, kBright, l.bright);
    AddIf(row, kSelfReversalBright, l.selfReversalBright);
    AddIf(row, kHarrison, l.harrison);
    AddIf(row, kSource, l.source);
    AddIf(row, kE1, l.e1);
    AddIf(row, kSnoska, l.snoska);
    Insert(QLatin1String(kElementLines), row);
}

void LinesDb::AddSource(const QString& name, const QString& description)
{
    Insert(QLatin1String(Schema::kSourceTable),
           {{QLatin1String(Schema::kSourceName), name}, {QLatin1String(Schema::kSourceDescription), description}});
}

void LinesDb::AddCaption(const QString& key, const QString& english)
{
    Insert(QLatin1String(Schema::kTableHeader),
           {{QLatin1String(Schema::kTableHeaderTable), key}, {QLatin1String(Schema::kTableHeaderEnglish), english}});
}

void LinesDb::AddStandardCaptions()
{
    for (const StandardCaption& c : StandardCaptions())
        AddCaption(QLatin1String(c.key), QLatin1String(c.english));
}

void LinesDb::SetVersion(const QString& version)
{
    Exec(QStringLiteral("DELETE FROM [About]"));
    Insert(QLatin1String(Schema::kAbout), {{QLatin1String(Schema::kAboutVersion), version}});
}

void LinesDb::AddProperty(int number, const Row& values, const QString& table)
{
    Row row{{QLatin1String(Schema::kPropertyNumber), number}};
    row.insert(row.end(), values.begin(), values.end());
    Insert(table, row);
}

void LinesDb::SetPassword(const QString& password)
{
    DaoPassword::Set(Handle(), password);
}

int FiltersDb::AddGroup(const QString& name, int parentId, const QString& user, const QString& state)
{
    return int(Insert(QLatin1String(Schema::kGroupElem), {{QLatin1String(Schema::kGroupElemName), name},
                                                          {QLatin1String(Schema::kGroupElemParentId), parentId},
                                                          {QLatin1String(Schema::kGroupElemUser), user},
                                                          {QLatin1String(Schema::kGroupElemState), state}}));
}

void FiltersDb::AddFilter(const QString& name, int groupId, const QString& user, const QByteArray& contents)
{
    Insert(QLatin1String(Schema::kFilters), {{QLatin1String(Schema::kFiltersFilterName), name},
                                             {QLatin1String(Schema::kFiltersGroupElemId), groupId},
                                             {QLatin1String(Schema::kFiltersUser), user},
                                             {QLatin1String(Schema::kFiltersDocumentContents), contents},
                                             {QLatin1String(Schema::kFiltersDocSize), int(contents.size())}});
}

void FiltersDb::SetVersion(const QString& version)
{
    Exec(QStringLiteral("DELETE FROM [About]"));
    Insert(QLatin1String(Schema::kAbout), {{QLatin1String(Schema::kAboutVersion), version}});
}

QString StateText(const std::vector<int>& memberSlots)
{
    QString state(Schema::kStateLength, QLatin1Char('0'));
    for (int slot : memberSlots)
        if (slot >= 0 && slot < Schema::kStateLength)
            state[slot] = QLatin1Char('1');
    return state;
}

void DamageTablePage(const QString& path, const QString& table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        SqliteDb db(path, SqliteDb::Mode::ReadOnly);
        page = db.Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='%1'").arg(table)).toLongLong();
        pageSize = db.Scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    if (page < 2 || pageSize <= 0)
        throw std::runtime_error("no page of its own for table " + table.toStdString());
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * pageSize) ||
        f.write(QByteArray(static_cast<int>(pageSize), '\xa5')) != pageSize)
        throw std::runtime_error("cannot damage " + path.toStdString());
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

TestFolder::TestFolder() = default;

QString TestFolder::FilePath(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

std::unique_ptr<LinesDb> TestFolder::MakeLinesDb(const QString& name, const QStringList& withoutTables,
                                                 const std::optional<QString>& password)
{
    auto db = std::make_unique<LinesDb>(FilePath(name), SqliteDb::Mode::Create);
    for (const QString& table : Schema::LinesDatabaseTables())
        if (!withoutTables.contains(table))
            db->Exec(Schema::CreateTableStatement(table));
    for (const QString& index : Schema::LinesIndexStatements()) {
        const bool skipped = std::any_of(withoutTables.begin(), withoutTables.end(), [&](const QString& t) {
            return index.contains(QLatin1String(" ON [") + t + QLatin1String("] "));
        });
        if (!skipped)
            db->Exec(index);
    }
    db->SetPassword(password.value_or(QLatin1String(TarvoSettings::kDefaultLinesPassword)));
    return db;
}

std::unique_ptr<FiltersDb> TestFolder::MakeFiltersDb(const QString& name, const QStringList& withoutTables)
{
    auto db = std::make_unique<FiltersDb>(FilePath(name), SqliteDb::Mode::Create);
    for (const QString& table : Schema::FiltersDatabaseTables())
        if (!withoutTables.contains(table))
            db->Exec(Schema::CreateTableStatement(table));
    return db;
}

QString TestFolder::MakeWorkgroup(const QString& name)
{
    const QString path = FilePath(name);
    CDaoWorkgroup::CreateFile(path);
    return path;
}

} // namespace fixture
