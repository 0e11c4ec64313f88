#include "properties/PropertiesGeneral.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

CPropertiesGeneral::CPropertiesGeneral(QWidget* parent)
    : CPropertiesFieldPage(0, 195, QStringLiteral("General"), parent)
{
    auto* top = new QVBoxLayout(this);

    auto* identity = new QGridLayout;
    AddField(identity, 0, 0, tr("Atomic &number"), 1081)->installEventFilter(this);
    AddField(identity, 0, 2, tr("Atomic &weight"), 1098);
    AddField(identity, 1, 0, tr("N&ame"), 1084);
    AddField(identity, 1, 2, tr("&Latin name"), 1085);
    AddField(identity, 2, 0, tr("Number of neu&trons"), 1087);
    AddField(identity, 2, 2, tr("S&ynthetic"), 1088);
    identity->setColumnStretch(1, 1);
    identity->setColumnStretch(3, 1);
    top->addLayout(identity);

    auto* place = new QGroupBox(tr("Place in the Periodic Table"), this);
    auto* placeGrid = new QGridLayout(place);
    AddField(placeGrid, 0, 0, tr("&Group"), 1089);
    AddField(placeGrid, 0, 2, tr("Group na&me"), 1090);
    AddField(placeGrid, 1, 0, tr("&Subgroup"), 1091);
    AddField(placeGrid, 1, 2, tr("&Period"), 1096);
    AddField(placeGrid, 2, 0, tr("&Row"), 1097);
    placeGrid->setColumnStretch(1, 1);
    placeGrid->setColumnStretch(3, 2);
    top->addWidget(place);

    auto* matter = new QGridLayout;
    AddField(matter, 0, 0, tr("Molar &volume (cm³/mol)"), 1086);
    AddField(matter, 0, 2, tr("&Density of solid (g/cm³)"), 1093);
    AddField(matter, 1, 0, tr("&Crystal structure"), 1092, 3);
    AddField(matter, 2, 0, tr("&Oxidation states"), 1094, 3);
    AddField(matter, 3, 0, tr("Acid/&base properties"), 1095, 3);
    matter->setColumnStretch(1, 1);
    matter->setColumnStretch(3, 1);
    top->addLayout(matter);
    top->addStretch(1);
}

bool CPropertiesGeneral::eventFilter(QObject* watched, QEvent* event)
{
    // The number field is repainted at once when it gets the focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* field = qobject_cast<QWidget*>(watched))
            field->repaint();
    return CPropertiesFieldPage::eventFilter(watched, event);
}
