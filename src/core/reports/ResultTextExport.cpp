/*
 * Turns the result table into text in two ways. The CSV path takes its captions from the model but
 * its values from the database records: WriteCsv moves a RecordReader from row to row and lets
 * each column's exportText fetch its fields by name. ResultCsv and SaveCsv only supply the device
 * WriteCsv writes to. RowsText instead joins the cells as the model shows them, with tabs. Both
 * paths first drop column numbers the model does not have.
 */
#include "reports/ResultTextExport.h"

#include "Dao.h"
#include "data/ContextBusy.h"
#include "filter/ResultColumns.h"
#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"

#include <QBuffer>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace ResultTextExport {

namespace {
bool IsWaveColumn(const CResultModel& model, int column)
{
    // Column can return null, so the pointer is tested before its key is read.
    const ResultColumns::ResultColumn* c =
        ResultColumns::Column(model.ResultByWavelengths(), model.LayoutIndex(column));
    return c && std::strcmp(c->key, "Wave") == 0;
}

bool WriteLine(QIODevice& device, const QStringList& fields)
{
    // The fields are joined as they are, so the caller must have quoted them with CsvField. A
    // write that takes fewer bytes than the line has counts as a failure.
    const QByteArray line = fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return device.write(line) == line.size();
}

// The columns the model has, in the order given.
std::vector<int> Existing(const CResultModel& model, const std::vector<int>& columns)
{
    // Order and duplicates are kept: with three columns, {2, 5, 0, 2} becomes {2, 0, 2}.
    std::vector<int> out;
    for (int c : columns)
        if (c >= 0 && c < model.columnCount())
            out.push_back(c);
    return out;
}

// The records of the document's result set, one after the other in the
// order the table shows them, read by field name. The set's position is put
// back when the reader goes.
class RecordReader {
public:
    explicit RecordReader(CDaoRecordset& rs) : m_rs(rs)
    {
        // The value -1 marks a set that was not open, and the destructor then restores nothing.
        m_nSaved = m_rs.IsOpen() ? m_rs.GetAbsolutePosition() : -1;
        if (!m_rs.IsOpen())
            return;
        const short count = m_rs.GetFieldCount();
        for (short i = 0; i < count; ++i) {
            CDaoFieldInfo info;
            m_rs.GetFieldInfo(i, info);
            // Names are stored in lower case and Field lowers its argument too, so the lookup
            // ignores case.
            m_fields.insert(info.m_strName.toLower(), i);
        }
    }
    ~RecordReader()
    {
        // An exception leaving a destructor while another one unwinds the stack would end the
        // program, so it is caught here.
        try {
            if (m_rs.IsOpen() && m_nSaved >= 0)
                m_rs.SetAbsolutePosition(m_nSaved);
        } catch (const CDaoException&) {
            // The table finds its row again by its own position.
        }
    }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    bool MoveTo(int row)
    {
        if (!m_rs.IsOpen())
            return false;
        // Rows and absolute positions both count from 0, so the table's row number is used
        // unchanged.
        m_rs.SetAbsolutePosition(row);
        return !m_rs.IsEOF();
    }
    CDaoVariant Field(const char* name)
    {
        const auto it = m_fields.constFind(QString::fromLatin1(name).toLower());
        // An unknown field name gives a default-constructed value, not an error.
        return it == m_fields.constEnd() ? CDaoVariant() : m_rs.GetFieldValue(*it);
    }

private:
    CDaoRecordset& m_rs;
    long m_nSaved = -1;
    QHash<QString, short> m_fields;
};

} // namespace

std::vector<int> AllColumns(const CResultModel& model)
{
    std::vector<int> columns(static_cast<size_t>(model.columnCount()));
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = static_cast<int>(i);
    return columns;
}

QString CellText(CResultModel& model, int row, int column)
{
    // Tabs and line breaks inside a cell become single blanks, so they cannot be mistaken for the
    // separators RowsText puts between cells and rows.
    return model.CellText(row, column).simplified();
}

std::vector<QString> Captions(const CResultModel& model, const std::vector<int>& columns, bool nanometres)
{
    std::vector<QString> captions;
    // The result can be shorter than columns; WriteCsv passes a list already filtered, so its
    // captions and values line up.
    for (int c : Existing(model, columns)) {
        QString caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
        if (IsWaveColumn(model, c))
            caption += nanometres ? QStringLiteral(" (nm)") : QStringLiteral(" (\u00c5)");
        captions.push_back(caption);
    }
    return captions;
}

QString CsvField(const QString& text)
{
    static const QString kSpecial = QStringLiteral(",\"\r\n");
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return kSpecial.contains(c); }))
        return text;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Sets error only when reading the records throws. When the device refuses a line it returns false
// and leaves error alone, and SaveCsv tells the two cases apart by that.
bool WriteCsv(CTarvoDoc& doc, const std::vector<int>& wanted, QIODevice& device, QString* error)
{
    CResultModel& model = doc.ResultModel();
    const std::vector<int> columns = Existing(model, wanted);
    QStringList fields;
    // The result holds its wavelengths in the unit it was searched in, which
    // the form may have left since.
    for (const QString& caption : Captions(model, columns, doc.ResultNanometres()))
        fields << CsvField(caption);
    if (!WriteLine(device, fields))
        return false;
    // The values come from the records, not from the cells: a cell rounds
    // the wavelength to the table's decimals and shows NULL as "-" or 0.
    const bool byWavelengths = model.ResultByWavelengths();
    // Entries can be null; they keep their place and give an empty field, so later values stay
    // under their captions.
    std::vector<const ResultColumns::ResultColumn*> layout;
    for (int c : columns)
        layout.push_back(ResultColumns::Column(byWavelengths, model.LayoutIndex(c)));
    ResultColumns::FormatOptions options;
    options.nanometres = doc.ResultNanometres();
    options.formatSource = [&doc](QString& text) { doc.FormatSource(text); };
    const int rows = model.rowCount();
    try {
        RecordReader reader(doc.ResultSet());
        // Reads whichever record the reader stands on, so MoveTo must come before exportText for
        // each row.
        const ResultColumns::FieldReader record = [&reader](const char* name) { return reader.Field(name); };
        for (int r = 0; r < rows; ++r) {
            // When the records end before the table's rows do, the output ends there and still
            // counts as complete.
            if (!reader.MoveTo(r))
                break;
            fields.clear();
            for (const ResultColumns::ResultColumn* column : layout)
                fields << CsvField(column ? column->exportText(record, options) : QString());
            if (!WriteLine(device, fields))
                return false;
        }
    } catch (const CDaoException& e) {
        if (error)
            *error = e.GetDescription();
        return false;
    }
    return true;
}

QByteArray ResultCsv(CTarvoDoc& doc, const std::vector<int>& columns)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The result is not checked: after a failure the bytes hold the lines written up to then.
    WriteCsv(doc, columns, buffer);
    return bytes;
}

bool SaveCsv(CTarvoDoc& doc, const std::vector<int>& columns, const QString& path, QString* error)
{
    CContextBusy busy(doc.Context());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QString readError;
    if (!WriteCsv(doc, columns, file, &readError)) {
        // An empty readError means that writing failed, not reading, so the file has the reason.
        if (error)
            *error = readError.isEmpty() ? file.errorString() : readError;
        file.cancelWriting();
        return false;
    }
    // Commit can still fail after every write succeeded, for instance when the last buffered data
    // does not fit on the disk.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString RowsText(CResultModel& model, std::vector<int> rows, const std::vector<int>& wanted)
{
    const std::vector<int> columns = Existing(model, wanted);
    // Sorting puts the rows in table order and brings equal ones together, which unique needs: {4,
    // 2, 4} gives rows 2 and 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QString text;
    const int count = model.rowCount();
    for (int r : rows) {
        if (r < 0 || r >= count)
            continue;
        QStringList cells;
        for (int c : columns)
            cells << CellText(model, r, c);
        // Every row ends with a line break, the last one too.
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace ResultTextExport
