#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

// Page 4 of the element property sheet: Literature, one multi-line text.
class CPropertiesLiteratura : public QWidget {
    Q_OBJECT
public:
    explicit CPropertiesLiteratura(QWidget* parent = nullptr);

    QString Caption() const { return QStringLiteral("Literature"); }
    void SetText(const QString& text);
    QString Text() const;
    QPlainTextEdit* Edit() const { return m_pEdit; }

private:
    QFont m_font;
    QPlainTextEdit* m_pEdit = nullptr;
};
