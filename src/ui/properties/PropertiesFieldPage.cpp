#include "properties/PropertiesFieldPage.h"

#include "properties/ElementPropertyRecord.h"
#include "widgets/PropertyField.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CPropertiesFieldPage::CPropertiesFieldPage(int page, int dialogId, const QString& caption, QWidget* parent)
    : QWidget(parent), m_nPage(page), m_strCaption(caption)
{
    setObjectName(QString::number(dialogId));
}

QLineEdit* CPropertiesFieldPage::MakeField(int controlId)
{
    auto* field = new CPropertyField(this);
    field->setObjectName(QString::number(controlId));
    // The sheet only shows the stored values; the text stays selectable.
    field->setReadOnly(true);
    // Texts such as "10 × 10^-8 Ω m" need more room than numbers.
    const int index = PropertyFieldOfControl(m_nPage, controlId);
    if (index >= 0 && PropertyFields()[index].form == PropertyForm::Text)
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 18);
    return field;
}

QLineEdit* CPropertiesFieldPage::AddField(QGridLayout* grid, int row, int column, const QString& label, int controlId,
                                          int span)
{
    QLineEdit* field = MakeField(controlId);
    auto* text = new QLabel(label, grid->parentWidget());
    text->setBuddy(field);
    grid->addWidget(text, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return field;
}

QLineEdit* CPropertiesFieldPage::Field(int controlId) const
{
    return findChild<QLineEdit*>(QString::number(controlId));
}

void CPropertiesFieldPage::SetValues(const CElementPropertyRecord& record)
{
    const auto fields = findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        const int index = PropertyFieldOfControl(m_nPage, field->objectName().toInt());
        if (index >= 0) {
            field->setText(record.Value(index));
            field->setCursorPosition(0);
            // A long value is cut off in its field; the tip shows all of it.
            field->setToolTip(record.Value(index));
        }
    }
    // Empty properties appear greyed, filled ones on the window colour.
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        QString text;
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            text = edit->text();
        else if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        else
            continue;
        int start = 0;
        while (start < text.size() && text[start] == QLatin1Char(' '))
            ++start;
        child->setEnabled(start < text.size());
    }
}
