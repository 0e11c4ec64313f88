#include "properties/PropertiesPhisical.h"

#include <QGridLayout>
#include <QGroupBox>

CPropertiesPhisical::CPropertiesPhisical(QWidget* parent)
    : CPropertiesFieldPage(1, 196, QStringLiteral("Physical Properties"), parent)
{
    auto* top = new QGridLayout(this);

    auto* modulus = new QGroupBox(tr("Modulus (GPa)"), this);
    auto* modulusGrid = new QGridLayout(modulus);
    AddField(modulusGrid, 0, 0, tr("&Young's"), 1121);
    AddField(modulusGrid, 1, 0, tr("R&igidity"), 1122);
    AddField(modulusGrid, 2, 0, tr("B&ulk"), 1123);
    AddField(modulusGrid, 3, 0, tr("&Elasticity"), 1124);
    top->addWidget(modulus, 0, 0);

    auto* hardness = new QGroupBox(tr("Hardness"), this);
    auto* hardnessGrid = new QGridLayout(hardness);
    AddField(hardnessGrid, 0, 0, tr("&Mineral"), 1125);
    AddField(hardnessGrid, 1, 0, tr("&Brinell (MN/m²)"), 1126);
    AddField(hardnessGrid, 2, 0, tr("Vic&kers (MN/m²)"), 1127);
    top->addWidget(hardness, 0, 1);

    auto* temperature = new QGroupBox(tr("Temperature, Kelvin degree"), this);
    auto* temperatureGrid = new QGridLayout(temperature);
    AddField(temperatureGrid, 0, 0, tr("Me&lting point"), 1138);
    AddField(temperatureGrid, 1, 0, tr("B&oiling point"), 1139);
    top->addWidget(temperature, 1, 0);

    auto* enthalpies = new QGroupBox(tr("Enthalpies (kJ/mole)"), this);
    auto* enthalpiesGrid = new QGridLayout(enthalpies);
    AddField(enthalpiesGrid, 0, 0, tr("V&aporization"), 1128);
    AddField(enthalpiesGrid, 1, 0, tr("&Formation in a gas phase"), 1129);
    AddField(enthalpiesGrid, 2, 0, tr("Fu&sion"), 1130);
    top->addWidget(enthalpies, 1, 1);

    auto* transport = new QGroupBox(tr("Electricity and Heat"), this);
    auto* transportGrid = new QGridLayout(transport);
    AddField(transportGrid, 0, 0, tr("Electrical resis&tivity"), 1133);
    AddField(transportGrid, 0, 2, tr("Electrical co&nductivity"), 1134);
    AddField(transportGrid, 1, 0, tr("T&hermal conductivity"), 1135);
    AddField(transportGrid, 1, 2, tr("Spe&cific heat"), 1136);
    transportGrid->setColumnStretch(1, 1);
    transportGrid->setColumnStretch(3, 1);
    top->addWidget(transport, 2, 0, 1, 2);

    auto* other = new QGroupBox(tr("Sound and Light"), this);
    auto* otherGrid = new QGridLayout(other);
    AddField(otherGrid, 0, 0, tr("&Velocity of sound (m/s)"), 1131);
    AddField(otherGrid, 0, 2, tr("&Poisson's ratio"), 1132);
    AddField(otherGrid, 1, 0, tr("&Reflectivity (%)"), 1102);
    AddField(otherGrid, 1, 2, tr("Refractive in&dex"), 1103);
    otherGrid->setColumnStretch(1, 1);
    otherGrid->setColumnStretch(3, 1);
    top->addWidget(other, 3, 0, 1, 2);
    top->setRowStretch(4, 1);
}
