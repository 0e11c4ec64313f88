#pragma once

#include "data/Progress.h"

#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QString>

class QStatusBar;

// A progress bar in the first pane of the main window's status bar, behind a
// caption the pane shows while the bar is visible. Without a main window
// (tests, tools) it keeps its state and draws nothing.
class CStatusProgressCtrl : public IProgress {
public:
    CStatusProgressCtrl(const QString& caption, int max, int min, int step);
    ~CStatusProgressCtrl() override;

    CStatusProgressCtrl(const CStatusProgressCtrl&) = delete;
    CStatusProgressCtrl& operator=(const CStatusProgressCtrl&) = delete;

    void SetRangeAndStep(int max, int min, int step);
    void Show() override;
    void Hide() override;
    // Advances by the step; past the maximum the bar starts again at the
    // minimum, as the platform's progress control does.
    int StepIt() override;
    int SetPos(int pos);

    int GetPos() const { return m_nPos; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    int GetStep() const { return m_nStep; }
    bool IsShown() const { return m_bShown; }
    // The bar's widget, or null without a main window.
    QProgressBar* Bar() const { return m_pBar; }

    QString m_strCaption;
    QString m_strSavedText;
    QPointer<QMainWindow> m_pMainFrame;

private:
    QPointer<QProgressBar> m_pBar;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    bool m_bShown = false;
};
