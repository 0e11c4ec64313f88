#pragma once

class CView;
class QWidget;

// The outline of the active pane of a filter window, drawn by a view with a
// 2-pixel margin around its contents while its frame has it as the active
// view: a 3-D rectangle 1 pixel inside the view, dark at top and left.
void DrawPaneOutline(QWidget& window, CView& view);
