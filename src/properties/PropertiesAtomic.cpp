#include "properties/PropertiesAtomic.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CPropertiesAtomic::CPropertiesAtomic(QWidget* parent) : CPropertiesFieldPage(2, 193, QStringLiteral("Atomic"), parent)
{
    auto* top = new QGridLayout(this);

    auto* radii = new QGroupBox(tr("Radiuses (pm)"), this);
    auto* radiiGrid = new QGridLayout(radii);
    AddField(radiiGrid, 0, 0, tr("&Atomic"), 1068);
    AddField(radiiGrid, 1, 0, tr("&Covalent"), 1069);
    AddField(radiiGrid, 2, 0, tr("Pauling, of the +&1 ion"), 1070);
    AddField(radiiGrid, 3, 0, tr("&Van der Waals"), 1071);
    top->addWidget(radii, 0, 0);

    auto* potentials = new QGroupBox(tr("Ionization Potential (e.V.)"), this);
    auto* potentialsGrid = new QGridLayout(potentials);
    AddField(potentialsGrid, 0, 0, tr("&First"), 1074);
    AddField(potentialsGrid, 1, 0, tr("&Second"), 1075);
    AddField(potentialsGrid, 2, 0, tr("&Third"), 1076);
    AddField(potentialsGrid, 3, 0, tr("F&ourth"), 1077);
    AddField(potentialsGrid, 4, 0, tr("Fift&h"), 1078);
    top->addWidget(potentials, 0, 1, 2, 1);

    auto* negativity = new QGroupBox(tr("Electronegativity"), this);
    auto* negativityGrid = new QGridLayout(negativity);
    AddField(negativityGrid, 0, 0, tr("By &Pauling"), 1072);
    AddField(negativityGrid, 1, 0, tr("By All&red-Rochow"), 1073);
    top->addWidget(negativity, 1, 0);

    auto* shells = new QGroupBox(tr("Electron Allocation in Atom"), this);
    auto* shellsGrid = new QGridLayout(shells);
    static const int kShellControls[] = {1079, 1080, 1082, 1083, 1099, 1100, 1101};
    for (int i = 0; i < 7; ++i) {
        auto* shell = new QLabel(QString(QLatin1Char("KLMNOPQ"[i])), shells);
        auto* orbital = new QLabel(QStringLiteral("%1s").arg(i + 1), shells);
        shell->setAlignment(Qt::AlignCenter);
        orbital->setAlignment(Qt::AlignCenter);
        QLineEdit* field = MakeField(kShellControls[i]);
        field->setAlignment(Qt::AlignCenter);
        shell->setBuddy(field);
        shellsGrid->addWidget(shell, 0, i);
        shellsGrid->addWidget(field, 1, i);
        shellsGrid->addWidget(orbital, 2, i);
    }
    top->addWidget(shells, 2, 0, 1, 2);

    auto* other = new QGridLayout;
    AddField(other, 0, 0, tr("&Bond length"), 1104);
    AddField(other, 0, 2, tr("&NMR frequency of the nucleus"), 1067);
    top->addLayout(other, 3, 0, 1, 2);
    top->setRowStretch(4, 1);
}
