#include "app/StatusProgressCtrl.h"

#include "app/TarvoApp.h"
#include "resources/ResourceIds.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

CStatusProgressCtrl::CStatusProgressCtrl(const QString& caption, int max, int min, int step) : m_strCaption(caption)
{
    CTarvoApp* app = TarvoApp();
    if (app) {
        m_pMainFrame = app->m_pMainWnd;
        m_strSavedText = app->PaneText(0);
    }
    QStatusBar* bar = m_pMainFrame ? m_pMainFrame->findChild<QStatusBar*>() : nullptr;
    if (bar) {
        QWidget* pane = CTarvoApp::StatusPane(m_pMainFrame, 0);
        const QRect paneRect = pane ? pane->geometry() : QRect(0, 0, bar->width() / 2, bar->height());
        const int w = QFontMetrics(m_pMainFrame->font()).horizontalAdvance(caption);
        // Right and bottom are exclusive edges, as in the pane's rectangle.
        const int paneRight = paneRect.x() + paneRect.width();
        const int right = paneRight - w < 200 ? paneRight - 10 : w + 200;
        const int top = (paneRect.height() - 8) / 2;
        m_pBar = new QProgressBar(bar);
        m_pBar->setObjectName(QString::number(IDC_STATUS_PROGRESS));
        m_pBar->setTextVisible(false);
        m_pBar->setGeometry(QRect(w, top, std::max(0, right - w), 12));
        m_pBar->hide();
    }
    SetRangeAndStep(max, min, step);
}

CStatusProgressCtrl::~CStatusProgressCtrl()
{
    delete m_pBar.data();
}

void CStatusProgressCtrl::SetRangeAndStep(int max, int min, int step)
{
    m_nMin = min;
    m_nMax = max;
    m_nStep = step;
    m_nPos = min;
    if (m_pBar) {
        m_pBar->setRange(min, max);
        m_pBar->setValue(min);
    }
}

void CStatusProgressCtrl::Show()
{
    if (CTarvoApp* app = TarvoApp())
        app->SetPaneText(0, m_strCaption);
    m_bShown = true;
    if (m_pBar) {
        m_pBar->show();
        m_pBar->raise();
    }
}

void CStatusProgressCtrl::Hide()
{
    if (CTarvoApp* app = TarvoApp())
        app->SetPaneText(0, m_strSavedText);
    m_bShown = false;
    if (m_pBar)
        m_pBar->hide();
}

int CStatusProgressCtrl::StepIt()
{
    int pos = m_nPos + m_nStep;
    if (pos > m_nMax)
        pos = m_nMin + (pos - m_nMax) % std::max(1, m_nMax - m_nMin);
    return SetPos(pos);
}

int CStatusProgressCtrl::SetPos(int pos)
{
    const int previous = m_nPos;
    m_nPos = std::clamp(pos, m_nMin, m_nMax);
    if (m_pBar) {
        // The bar would repaint itself at once for each step that moves it a
        // pixel, and each repaint is flushed to the screen on its own: it is
        // only marked for the next repaint of the windows instead, which the
        // watch over a long operation asks for often enough.
        const bool enabled = m_pBar->updatesEnabled();
        m_pBar->setUpdatesEnabled(false);
        m_pBar->setValue(m_nPos);
        m_pBar->setUpdatesEnabled(enabled);
    }
    return previous;
}
