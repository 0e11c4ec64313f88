#pragma once

#include <QString>
#include <exception>
#include <string>

struct CDaoErrorInfo {
    long m_lErrorCode = 0;
    QString m_strSource;
    QString m_strDescription;
};

// The one exception of the data-access layer: an engine error number and a
// description that names the object (file, table, field) concerned.
class CDaoException : public std::exception {
public:
    CDaoException(long errorCode, QString description, QString source = QStringLiteral("DAO.Engine"));

    long GetErrorCode() const { return m_errorInfo.m_lErrorCode; }
    const QString& GetDescription() const { return m_errorInfo.m_strDescription; }
    const CDaoErrorInfo& GetErrorInfo() const { return m_errorInfo; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // Raises the exception with the standard text of the error number, "%1"
    // replaced by the argument.
    [[noreturn]] static void Throw(long errorCode, const QString& arg = QString());
    // The standard text of an error number ("%1" is the object's name).
    static QString StandardText(long errorCode, const QString& arg = QString());

private:
    CDaoErrorInfo m_errorInfo;
    std::string m_what;
};
