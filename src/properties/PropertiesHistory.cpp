#include "properties/PropertiesHistory.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CPropertiesHistory::CPropertiesHistory(QWidget* parent) : QWidget(parent), m_font(QStringLiteral("MS Sans Serif"), 8)
{
    setObjectName(QStringLiteral("194"));
    m_font.setStyleHint(QFont::SansSerif);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("1118"));
    m_pEdit->setReadOnly(true);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setFont(m_font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
}

void CPropertiesHistory::SetText(const QString& text)
{
    m_pEdit->setPlainText(text);
}

QString CPropertiesHistory::Text() const
{
    return m_pEdit->toPlainText();
}
