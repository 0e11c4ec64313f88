#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

// Page 3 of the element property sheet: History, one multi-line text.
class CPropertiesHistory : public QWidget {
    Q_OBJECT
public:
    explicit CPropertiesHistory(QWidget* parent = nullptr);

    QString Caption() const { return QStringLiteral("History"); }
    void SetText(const QString& text);
    QString Text() const;
    QPlainTextEdit* Edit() const { return m_pEdit; }

private:
    QFont m_font;
    QPlainTextEdit* m_pEdit = nullptr;
};
