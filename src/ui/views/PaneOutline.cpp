/*
 * Draws four one-pixel lines around a view's window when the view's frame names it as active, and
 * nothing for a view without a frame.
 */
#include "views/PaneOutline.h"

#include "platform/FrameWnd.h"
#include "platform/View.h"

#include <QPainter>
#include <QWidget>

void DrawPaneOutline(QWidget& window, CView& view)
{
    CFrameWnd* frame = view.GetParentFrame();
    if (!frame || frame->GetActiveView() != &view)
        return;
    const QRect r = window.rect().adjusted(1, 1, -1, -1);
    if (r.width() < 2 || r.height() < 2)
        return;
    QPainter painter(&window);
    painter.setPen(QColor(64, 0, 64));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(QColor(250, 250, 250));
    // The light lines come last, so the two corners they share with the dark ones end up light.
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
