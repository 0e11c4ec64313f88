#include "DaoValueTap.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "SqliteUtil.h"

#include <QStringList>
#include <new>

struct CDaoValueTap::Impl {
    std::vector<short> types;
    Sink sink;
    std::vector<Number> values;
};

namespace {
void Tap(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* d = static_cast<CDaoValueTap::Impl*>(sqlite3_user_data(context));
    try {
        for (int i = 0; i < argc; ++i) {
            CDaoValueTap::Number& n = d->values[static_cast<size_t>(i)];
            n.present = daosql::NumberOf(argv[i], d->types[static_cast<size_t>(i)], n.value);
        }
        d->sink(d->values.data());
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
        return;
    } catch (...) {
        sqlite3_result_error(context, "the watch of the values failed", -1);
        return;
    }
    sqlite3_result_value(context, argv[0]);
}
} // namespace

CDaoValueTap::CDaoValueTap(CDaoDatabase& db, const QString& name, std::vector<short> fieldTypes, Sink sink)
    : m_db(db), m_strName(name), m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->types = std::move(fieldTypes);
    m_pImpl->sink = std::move(sink);
    m_pImpl->values.resize(m_pImpl->types.size());
    // Not deterministic: the engine may not evaluate it once for many rows.
    const int rc =
        sqlite3_create_function_v2(db.Handle(), name.toUtf8().constData(), static_cast<int>(m_pImpl->types.size()),
                                   SQLITE_UTF8 | SQLITE_DIRECTONLY, m_pImpl.get(), Tap, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        daosql::Throw(db.Handle(), rc, name);
}

CDaoValueTap::~CDaoValueTap()
{
    if (m_db.IsOpen())
        sqlite3_create_function_v2(m_db.Handle(), m_strName.toUtf8().constData(),
                                   static_cast<int>(m_pImpl->types.size()), SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
}

QString CDaoValueTap::Call(const QStringList& arguments) const
{
    return m_strName + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}
