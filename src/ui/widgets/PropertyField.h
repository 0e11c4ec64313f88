#pragma once

#include <QLineEdit>

// The field of the element property pages: while enabled it is drawn on the
// system's window colour (the colour of text entry), read-only or not; a
// disabled field keeps the style's look.
class CPropertyField : public QLineEdit {
    Q_OBJECT
public:
    explicit CPropertyField(QWidget* parent = nullptr);

    // The one colour every enabled field is drawn on.
    static QColor WindowColour();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyColour();
};
