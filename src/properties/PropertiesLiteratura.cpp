#include "properties/PropertiesLiteratura.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CPropertiesLiteratura::CPropertiesLiteratura(QWidget* parent)
    : QWidget(parent), m_font(QStringLiteral("MS Sans Serif"), 8)
{
    setObjectName(QStringLiteral("197"));
    m_font.setStyleHint(QFont::SansSerif);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("1120"));
    m_pEdit->setReadOnly(true);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setFont(m_font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
}

void CPropertiesLiteratura::SetText(const QString& text)
{
    m_pEdit->setPlainText(text);
}

QString CPropertiesLiteratura::Text() const
{
    return m_pEdit->toPlainText();
}
