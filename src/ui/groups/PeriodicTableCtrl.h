#pragma once

#include "data/ElementInfo.h"
#include "groups/PeriodicTableLayout.h"

#include <QFont>
#include <QPixmap>
#include <QVector>
#include <QWidget>

// The periodic table of the Groups dialog. It shows the states of one group
// (Available, Member, Unavailable per element slot), reports clicks on
// elements and labels to its parent, which may refuse them, and asks the
// parent for an element's menu on a right click.
class CPeriodicTableCtrl : public QWidget {
    Q_OBJECT
public:
    // Numbers of the messages between the table and its parent.
    static constexpr int PTM_SETSTATES = 0x65;
    static constexpr int PTM_CLICKED = 0x66;
    static constexpr int PTM_ELEMENTMENU = 0x6f;

    // Shows the records of the element table, which must outlive the control
    // (a change of a record shows at the next repaint).
    explicit CPeriodicTableCtrl(const ElementSlotTable& elements, QWidget* parent = nullptr);
    ~CPeriodicTableCtrl() override;

    // Message 0x65: the 110 states to show (by pointer, so the table always
    // shows the caller's current states), or null for none; redraws everything.
    void SetStates(const unsigned char* states);
    const unsigned char* States() const { return m_pStates; }
    // While read-only, left clicks are ignored.
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }

    const CPeriodicTableLayout& Layout() const { return m_layout; }
    const ElementTable& Elements() const { return m_apElements; }
    QRect ElementRect(int slot) const;
    // Slots of the last taken or refused click.
    const QVector<short>& Clicked() const { return m_clicked; }
    // What a left click at the point does, without the read-only check:
    // collects the slots, offers them to the parent, redraws them when taken.
    // Returns whether the parent took them.
    bool ClickAt(QPoint point);
    // The element name the tool tip shows at the point; empty for none.
    QString ToolTipText(QPoint point) const;
    // The element the keyboard works on (arrows move it, Space clicks it,
    // the menu key opens its menu); -1 before the table had the focus.
    int FocusSlot() const { return m_nFocusSlot; }
    void SetFocusSlot(int slot);

    QSize sizeHint() const override;

    // The two fonts of the table ("MS Sans Serif", 9 pixels, normal and bold).
    static QFont NormalFont();
    static QFont BoldFont();

signals:
    // Message 0x66. A receiver that refuses the change sets *refused = true;
    // the table then redraws nothing.
    void clicked(const QVector<short>& clickedSlots, bool* refused);
    // Message 0x6f: the slot under the right mouse button and the screen point.
    void elementMenu(int slot, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void PaintElement(QPainter& painter, int slot);
    // The nearest element from the focus slot in the direction (dx, dy), or -1.
    int NeighbourSlot(int dx, int dy) const;

    ElementTable m_apElements{};
    CPeriodicTableLayout m_layout;
    QFont m_fontNormal;
    QFont m_fontBold;
    QPixmap m_logo;
    QVector<short> m_clicked;
    bool m_bReadOnly = true;
    const unsigned char* m_pStates = nullptr;
    int m_nFocusSlot = -1;
};
