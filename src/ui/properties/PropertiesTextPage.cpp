/*
 * Builds a page around one read-only edit that itself holds the text, so Text returns what the
 * edit contains.
 */
#include "properties/PropertiesTextPage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CPropertiesTextPage::CPropertiesTextPage(QWidget* parent, const QString& pageId, const QString& editId,
                                         const QString& caption)
    : QWidget(parent), m_strCaption(caption), m_font(QStringLiteral("MS Sans Serif"), 8)
{
    // The property sheet reads this name as a number to find the page's help topic.
    setObjectName(pageId);
    // Guides Qt to a sans serif substitute where the named font is not installed.
    m_font.setStyleHint(QFont::SansSerif);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(editId);
    m_pEdit->setReadOnly(true);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setFont(m_font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
}

void CPropertiesTextPage::SetText(const QString& text)
{
    m_pEdit->setPlainText(text);
}

QString CPropertiesTextPage::Text() const
{
    return m_pEdit->toPlainText();
}
