/*
 * Moves numbers between dialog fields and variables, with the save flag giving the direction.
 * DDX_Text formats or parses, and stores a value only after the whole text has converted. The DDV
 * checks test the variable, not the field, so they must follow the DDX_Text of the same field. By
 * then the variable already holds the rejected number, so a caller must heed a false result.
 */
#include "widgets/DialogFields.h"

#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QLineEdit>
#include <cerrno>
#include <climits>
#include <cstdlib>

QString FormatRealField(double value, int digits)
{
    // With 6 digits, 1234567 shows as 1.23457e+06, a form ParseRealField also reads.
    return QString::asprintf("%.*g", digits, value);
}

namespace {
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text between the skipped blanks, or false when nothing is left.
bool Trimmed(const QString& text, QByteArray& out)
{
    const QByteArray bytes = text.toLatin1();
    int begin = 0;
    int end = bytes.size();
    while (begin < end && IsBlank(bytes[begin]))
        ++begin;
    while (end > begin && IsBlank(bytes[end - 1]))
        --end;
    out = bytes.mid(begin, end - begin);
    return !out.isEmpty();
}

void FailOn(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void ShowInField(QLineEdit* edit, const QString& text)
{
    // Setting the text would move the cursor and clear the selection and undo history, even if the
    // text were the same.
    if (edit && edit->text() != text)
        edit->setText(text);
}
} // namespace

bool ParseRealField(const QString& text, double& value)
{
    QByteArray t;
    if (!Trimmed(text, t))
        return false;
    char* end = nullptr;
    const double d = std::strtod(t.constData(), &end);
    // Conversion stops at the first character that doesn't fit, so "12 mm" ends early and is
    // refused.
    if (end != t.constData() + t.size())
        return false;
    // "0.0" passes here, while "-0" and ".0" are refused.
    if (d == 0.0 && t[0] != '0')
        return false;
    value = d;
    return true;
}

bool ParseIntField(const QString& text, int& value)
{
    QByteArray t;
    if (!Trimmed(text, t))
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long n = std::strtol(t.constData(), &end, 10);
    // Where long is wider than int, 3000000000 converts without ERANGE and only the INT_MAX test
    // stops it. "3.5" fails because conversion ends at the point.
    if (end != t.constData() + t.size() || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    if (n == 0 && t[0] != '0')
        return false;
    value = static_cast<int>(n);
    return true;
}

namespace {
template <class T> bool ExchangeReal(bool save, QLineEdit* edit, T& value, int digits)
{
    if (!save) {
        ShowInField(edit, FormatRealField(value, digits));
        return true;
    }
    double d = 0;
    // A null field fails like a bad number when reading, with the message but no focus change;
    // value keeps its old content.
    if (!edit || !ParseRealField(edit->text(), d)) {
        AfxMessageBox(IDS_ENTER_NUMBER, MB_OK);
        FailOn(edit);
        return false;
    }
    value = static_cast<T>(d);
    return true;
}

bool RangeFailed(QLineEdit* edit, unsigned id, const QString& min, const QString& max)
{
    AfxMessageBox(FormatResString(id, min, max), MB_ICONEXCLAMATION);
    FailOn(edit);
    return false;
}
} // namespace

bool DDX_Text(bool save, QLineEdit* edit, float& value)
{
    return ExchangeReal(save, edit, value, 6);
}
bool DDX_Text(bool save, QLineEdit* edit, double& value)
{
    return ExchangeReal(save, edit, value, 15);
}

bool DDX_Text(bool save, QLineEdit* edit, int& value)
{
    if (!save) {
        ShowInField(edit, QString::number(value));
        return true;
    }
    int n = 0;
    if (!edit || !ParseIntField(edit->text(), n)) {
        AfxMessageBox(IDS_ENTER_INTEGER, MB_OK);
        FailOn(edit);
        return false;
    }
    value = n;
    return true;
}

bool DDV_MinMaxFloat(bool save, QLineEdit* edit, float value, float min, float max)
{
    // The value was narrowed to float like the bounds, so a typed 3.4 meets a minimum of 3.4f
    // exactly. A NaN fails both comparisons and is reported as out of range.
    if (!save || (value >= min && value <= max))
        return true;
    return RangeFailed(edit, IDS_NUMBER_RANGE, FormatRealField(min, 6), FormatRealField(max, 6));
}

bool DDV_MinMaxDouble(bool save, QLineEdit* edit, double value, double min, double max, int digits)
{
    if (!save || (value >= min && value <= max))
        return true;
    return RangeFailed(edit, IDS_NUMBER_RANGE, FormatRealField(min, digits), FormatRealField(max, digits));
}

bool DDV_MinMaxInt(bool save, QLineEdit* edit, long value, long min, long max)
{
    if (!save || (value >= min && value <= max))
        return true;
    // The bounds are formatted only on failure, and RangeFailed returns false.
    return RangeFailed(edit, IDS_INTEGER_RANGE, QString::number(min), QString::number(max));
}
