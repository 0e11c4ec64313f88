/*
 * Lets the user choose the width and height of a picture, starting from the window's size. Both
 * boxes are built by one helper with the same limits, and the caller reads ImageSize after the
 * dialog was accepted.
 */
#include "views/GraphImageDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CGraphImageDlg::CGraphImageDlg(QSize windowSize, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GraphImage"));
    setWindowTitle(QStringLiteral("Size of the Picture"));
    const auto makeSide = [this](const char* name, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        // The range comes before the value: a new QSpinBox ends at 99 and would cut 800 down to
        // that. A side outside the limits is clamped, so 30 shows as 40.
        box->setRange(kMinSide, kMaxSide);
        box->setSuffix(QStringLiteral(" pixels"));
        box->setValue(value);
        return box;
    };
    m_pWidth = makeSide("Width", windowSize.width());
    m_pHeight = makeSide("Height", windowSize.height());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Width:"), m_pWidth);
    form->addRow(QStringLiteral("&Height:"), m_pHeight);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with the reset role triggers neither accepted nor rejected, so the dialog stays
    // open.
    QPushButton* windowButton = buttons->addButton(QStringLiteral("W&indow Size"), QDialogButtonBox::ResetRole);
    // The size is captured by value because the constructor has returned by the time of a click.
    connect(windowButton, &QPushButton::clicked, this, [this, windowSize] {
        m_pWidth->setValue(windowSize.width());
        m_pHeight->setValue(windowSize.height());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_pWidth->setFocus();
    m_pWidth->selectAll();
}

QSize CGraphImageDlg::ImageSize() const
{
    return QSize(m_pWidth->value(), m_pHeight->value());
}
