#include "platform/Dialog.h"

#include "platform/Help.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

CDialog::CDialog(unsigned resourceId, QWidget* parent) : QDialog(parent), m_nResourceId(resourceId)
{
    setObjectName(QString::number(resourceId));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

void CDialog::EnsureInitialized()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    InstallDialogHelp(*this, m_nResourceId);
    OnInitDialog();
    // Texts filled in now may need more room than the dialog was given.
    if (QLayout* l = layout()) {
        l->activate();
        resize(size().expandedTo(sizeHint()));
    }
}

bool CDialog::OnInitDialog()
{
    return true;
}

int CDialog::TitleWidth() const
{
    // The title bar also holds the window's icon and its buttons.
    constexpr int kTitleBarExtras = 160;
    return QFontMetrics(font()).horizontalAdvance(windowTitle()) + kTitleBarExtras;
}

void CDialog::showEvent(QShowEvent* event)
{
    const bool first = !m_bInitialized;
    EnsureInitialized();
    // A narrow dialog is made as wide as its caption, so that the title bar
    // does not cut it.
    if (first && isWindow() && width() < TitleWidth()) {
        if (layout() && layout()->sizeConstraint() == QLayout::SetFixedSize) {
            layout()->setSizeConstraint(QLayout::SetNoConstraint);
            setFixedSize(TitleWidth(), height());
        } else {
            setMinimumWidth(TitleWidth());
            resize(TitleWidth(), height());
        }
    }
    // Without a visible owner (the log-on at start-up) the dialog goes to the
    // middle of the screen instead of its corner.
    if (first && isWindow() && (!parentWidget() || !parentWidget()->isVisible())) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CDialog::OnOK()
{
    accept();
}

void CDialog::OnCancel()
{
    QDialog::reject();
}

void CDialog::reject()
{
    OnCancel();
}

QDialogButtonBox* CDialog::MakeButtons(const QString& okText, const QString& cancelText)
{
    auto* box = new QDialogButtonBox(Qt::Horizontal, this);
    QPushButton* ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    if (!cancelText.isEmpty()) {
        QPushButton* cancel = box->addButton(cancelText, QDialogButtonBox::RejectRole);
        cancel->setObjectName(QString::number(IDCANCEL));
        connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    return box;
}
