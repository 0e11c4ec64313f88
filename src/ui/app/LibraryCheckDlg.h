#pragma once

#include "app/LibraryCheck.h"
#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class QPlainTextEdit;

// "The libraries not found" (dialog 232): lists the missing libraries; only
// shown when one is missing. Continue goes on, Exit ends the program.
class CLibraryCheckDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_LIBRARY_CHECK;

    explicit CLibraryCheckDlg(const LibraryProbe& probe = ProbeLibraries(), QWidget* parent = nullptr);

    // IDOK at once, without showing the dialog, when nothing is missing;
    // else the dialog's answer (IDOK for Continue, IDCANCEL for Exit).
    int DoModal();

    QString m_strText;

protected:
    bool OnInitDialog() override;

private:
    LibraryProbe m_probe;
    LibraryCheckResult m_result;
    QPlainTextEdit* m_pText;
};
