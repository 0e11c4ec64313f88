#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

// A page of the element property sheet that shows one long text in a
// read-only multi-line edit with its own 8-point font.
class CPropertiesTextPage : public QWidget {
    Q_OBJECT
public:
    CPropertiesTextPage(QWidget* parent, const QString& pageId, const QString& editId, const QString& caption);

    QString Caption() const { return m_strCaption; }
    void SetText(const QString& text);
    QString Text() const;
    QPlainTextEdit* Edit() const { return m_pEdit; }

private:
    QString m_strCaption;
    QFont m_font;
    QPlainTextEdit* m_pEdit = nullptr;
};
