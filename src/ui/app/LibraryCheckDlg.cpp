/*
 * Shows the outcome of a library check as read-only text with two answers. The constructor builds
 * the widgets and keeps the probe; OnInitDialog runs the check, and DoModal reads its result to
 * decide whether to show anything.
 */
#include "app/LibraryCheckDlg.h"

#include "platform/MessageBox.h"
#include "platform/ModalRun.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CLibraryCheckDlg::CLibraryCheckDlg(const LibraryProbe& probe, QWidget* parent) : CDialog(IDD, parent), m_probe(probe)
{
    setWindowTitle(QStringLiteral("The libraries not found"));
    auto* layout = new QVBoxLayout(this);
    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(QString::number(IDC_LIBRARY_TEXT));
    m_pText->setReadOnly(true);
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pText->setMinimumSize(380, 170);
    layout->addWidget(m_pText);
    layout->addWidget(MakeButtons(QStringLiteral("&Continue"), QStringLiteral("&Exit")));
}

bool CLibraryCheckDlg::OnInitDialog()
{
    m_result = CheckLibraries(m_probe);
    m_strText = LibraryCheckText(m_result);
    // replace() changes a string in place, so it works on a copy and m_strText keeps its \r\n
    // breaks.
    QString shown = m_strText;
    m_pText->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
}

int CLibraryCheckDlg::DoModal()
{
    // Must precede the test below: m_result has no flag set until OnInitDialog has run.
    EnsureInitialized();
    if (!m_result.AnyMissing())
        return IDOK;
    return RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}
