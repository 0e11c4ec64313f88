#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class CElementPropertyRecord;

// A page of single-line property fields (General, Physical Properties,
// Atomic). Each field control carries its control number as objectName.
class CPropertiesFieldPage : public QWidget {
    Q_OBJECT
public:
    // page: the page index the field list names; dialogId: the page's template number.
    CPropertiesFieldPage(int page, int dialogId, const QString& caption, QWidget* parent = nullptr);

    int PageIndex() const { return m_nPage; }
    QString Caption() const { return m_strCaption; }
    // Puts the values into the field controls, then greys every control whose
    // text, leading blanks removed, is empty.
    void SetValues(const CElementPropertyRecord& record);
    // The field control with that number, or null.
    QLineEdit* Field(int controlId) const;

protected:
    // A label and the field control controlId in the grid at (row, column),
    // the label taking column and the field column + 1 and span columns.
    QLineEdit* AddField(QGridLayout* grid, int row, int column, const QString& label, int controlId, int span = 1);
    // A field control without a label of its own.
    QLineEdit* MakeField(int controlId);

private:
    int m_nPage;
    QString m_strCaption;
};
