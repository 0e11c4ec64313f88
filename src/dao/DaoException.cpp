#include "DaoException.h"

#include "DaoTypes.h"

CDaoException::CDaoException(long errorCode, QString description, QString source)
{
    m_errorInfo.m_lErrorCode = errorCode;
    m_errorInfo.m_strDescription = std::move(description);
    m_errorInfo.m_strSource = std::move(source);
    m_what = QStringLiteral("%1: %2").arg(errorCode).arg(m_errorInfo.m_strDescription).toStdString();
}

QString CDaoException::StandardText(long errorCode, const QString& arg)
{
    using namespace DaoError;
    QString text;
    switch (errorCode) {
    case NoCurrentRecord:
        text = QStringLiteral("No current record.");
        break;
    case DuplicateKey:
        text = QStringLiteral("The changes you requested to the table were not successful because they "
                              "would create duplicate values in the index or primary key.");
        break;
    case FileNotFound:
        text = QStringLiteral("Could not find file '%1'.");
        break;
    case ReadOnly:
        text = QStringLiteral("Cannot update. Database or object '%1' is read-only.");
        break;
    case NoWorkgroup:
        text = QStringLiteral("Cannot start the database engine with the workgroup information file "
                              "'%1'. The file is missing, damaged or not a workgroup information file.");
        break;
    case BadAccount:
        text = QStringLiteral("Not a valid account name or password.");
        break;
    case BadAccountName:
        text = QStringLiteral("'%1' is not a valid account name.");
        break;
    case BadPassword:
        text = QStringLiteral("Not a valid password for the database '%1'.");
        break;
    case NoPermission:
        text = QStringLiteral("You do not have the necessary permissions to use the '%1' object. Have "
                              "your system administrator establish the appropriate permissions for you.");
        break;
    case FileInUse:
        text = QStringLiteral("Could not use '%1'; file already in use.");
        break;
    case CorruptDatabase:
        text = QStringLiteral("Cannot open database '%1'. The file is truncated or damaged.");
        break;
    case CannotOpenFile:
        text = QStringLiteral("The database engine cannot open the file '%1' for writing. The file is "
                              "read-only, or you need permission to change its data.");
        break;
    case SyntaxError:
        text = QStringLiteral("Syntax error in the statement: %1");
        break;
    case TableNotFound:
        text = QStringLiteral("The database engine cannot find the input table or query '%1'. Make sure "
                              "it exists and that its name is spelled correctly.");
        break;
    case TableExists:
        text = QStringLiteral("Table '%1' already exists.");
        break;
    case FieldTooSmall:
        text = QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add.");
        break;
    case DatabaseExists:
        text = QStringLiteral("Database '%1' already exists.");
        break;
    case Locked:
        text = QStringLiteral("Could not update '%1'; currently locked.");
        break;
    case InvalidOperation:
        text = QStringLiteral("Invalid operation.");
        break;
    case ItemNotFound:
        text = QStringLiteral("Item not found in this collection.");
        break;
    case BadPid:
        text = QStringLiteral("You must enter a personal identifier (PID) consisting of at least four and "
                              "no more than 20 characters and digits.");
        break;
    case UnrecognizedFormat:
        text = QStringLiteral("Unrecognized database format '%1'.");
        break;
    case ExclusivelyOpen:
        text = QStringLiteral("The database '%1' is opened by another user or program; it cannot be "
                              "used exclusively now.");
        break;
    case AccountExists:
        text = QStringLiteral("Account name already exists.");
        break;
    case ObjectClosed:
        text = QStringLiteral("Object invalid or no longer set.");
        break;
    case ServerUnreachable:
        text = QStringLiteral("The database server %1 cannot be reached.");
        break;
    case ServerConnectionLost:
        text = QStringLiteral("The database server %1 cannot be reached: the connection was lost and nothing "
                              "was saved. Try again once the server is back.");
        break;
    case EngineInit:
        text = QStringLiteral("The database engine cannot be started.");
        break;
    default:
        text = QStringLiteral("%1");
        break;
    }
    if (text.contains(QLatin1String("%1")))
        text = text.arg(arg);
    return text;
}

void CDaoException::Throw(long errorCode, const QString& arg)
{
    throw CDaoException(errorCode, StandardText(errorCode, arg));
}
