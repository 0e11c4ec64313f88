#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CDaoDatabase;

// A function of a connection's SQL, while the object lives, through which the
// values of the rows a statement produces can be watched as they pass: each
// call hands its arguments to the sink, each read as a field of the type
// given for it reads it, and answers its first argument unchanged, so that
// the statement produces what it would without the function. The function
// is evaluated for each row it stands in, and only in statements of the
// program itself.
class CDaoValueTap {
public:
    // A value as a number: present unless it is NULL or an empty text; the
    // number it converts to (0 when it is none).
    struct Number {
        double value;
        bool present;
    };
    using Sink = std::function<void(const Number* values)>;

    // The function takes as many arguments as fieldTypes names; name is an
    // SQL name of letters only.
    CDaoValueTap(CDaoDatabase& db, const QString& name, std::vector<short> fieldTypes, Sink sink);
    ~CDaoValueTap();
    CDaoValueTap(const CDaoValueTap&) = delete;
    CDaoValueTap& operator=(const CDaoValueTap&) = delete;

    // The call of the function on the argument expressions.
    QString Call(const QStringList& arguments) const;

    struct Impl;

private:
    CDaoDatabase& m_db;
    QString m_strName;
    std::unique_ptr<Impl> m_pImpl;
};
