#pragma once

#include <QListWidget>

// The check list of the Columns dialog. It tells its parent when an entry's
// tick is about to change by the Space key (message 0x6E with wParam 0,
// before the tick changes) and when a left click or double click in the
// tick box of an entry changed it (wParam 1, after the change).
class CColumnCheckListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr unsigned kTickMessage = 0x6E;

    explicit CColumnCheckListBox(QWidget* parent = nullptr);

    void AddEntry(const QString& text, bool ticked);
    bool GetCheck(int row) const;
    void SetCheck(int row, bool ticked);
    // The tick box of an entry, in the viewport's coordinates; empty for
    // a row the list does not have.
    QRect TickBoxRect(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SendTick(unsigned tick);
};
