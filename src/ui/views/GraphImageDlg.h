#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

// Asks the size in pixels of a picture of the graph; it starts at the size
// of the graph's window. The spin boxes are named "Width" and "Height".
class CGraphImageDlg : public QDialog {
    Q_OBJECT
public:
    // The largest side of a picture: an image of 5000 by 5000 pixels takes
    // 100 MB of memory.
    static constexpr int kMaxSide = 5000;
    static constexpr int kMinSide = 40;

    explicit CGraphImageDlg(QSize windowSize, QWidget* parent = nullptr);

    QSize ImageSize() const;

private:
    QSpinBox* m_pWidth;
    QSpinBox* m_pHeight;
};
