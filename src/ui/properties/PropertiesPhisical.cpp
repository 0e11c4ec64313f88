/*
 * Lays out the Physical Properties page as six group boxes: four in a two by two block, then two
 * across the full width. The constructor only creates labels and empty read-only fields. SetValues
 * of the base class fills them later, matching each by page index and control number, and finds
 * them inside the boxes because it searches children at every depth.
 */
#include "properties/PropertiesPhisical.h"

#include "resources/ResourceIds.h"

#include <QGridLayout>
#include <QGroupBox>

// The 1 is the page index under which the field list is searched; with another number the controls
// of this page would not be matched to their properties.
CPropertiesPhisical::CPropertiesPhisical(QWidget* parent)
    : CPropertiesFieldPage(1, IDD_PROP_PHYSICAL, QStringLiteral("Physical Properties"), parent)
{
    auto* top = new QGridLayout(this);

    auto* modulus = new QGroupBox(tr("Modulus (GPa)"), this);
    // The grid is created on the group box, so the labels AddField makes get the box as their
    // parent from the start.
    auto* modulusGrid = new QGridLayout(modulus);
    // The & letters are distinct over all six boxes, as Alt shortcuts work across the whole page;
    // check the other boxes before changing one.
    AddField(modulusGrid, 0, 0, tr("&Young's"), IDC_PROP_YOUNGS_MODULUS);
    AddField(modulusGrid, 1, 0, tr("R&igidity"), IDC_PROP_RIGIDITY_MODULUS);
    AddField(modulusGrid, 2, 0, tr("B&ulk"), IDC_PROP_BULK_MODULUS);
    AddField(modulusGrid, 3, 0, tr("&Elasticity"), IDC_PROP_ELASTICITY_MODULUS);
    top->addWidget(modulus, 0, 0);

    auto* hardness = new QGroupBox(tr("Hardness"), this);
    auto* hardnessGrid = new QGridLayout(hardness);
    AddField(hardnessGrid, 0, 0, tr("&Mineral"), IDC_PROP_MINERAL_HARDNESS);
    AddField(hardnessGrid, 1, 0, tr("&Brinell (MN/m²)"), IDC_PROP_BRINELL_HARDNESS);
    AddField(hardnessGrid, 2, 0, tr("Vic&kers (MN/m²)"), IDC_PROP_VICKERS_HARDNESS);
    top->addWidget(hardness, 0, 1);

    auto* temperature = new QGroupBox(tr("Temperature, Kelvin degree"), this);
    auto* temperatureGrid = new QGridLayout(temperature);
    AddField(temperatureGrid, 0, 0, tr("Me&lting point"), IDC_PROP_MELTING_POINT);
    AddField(temperatureGrid, 1, 0, tr("B&oiling point"), IDC_PROP_BOILING_POINT);
    top->addWidget(temperature, 1, 0);

    auto* enthalpies = new QGroupBox(tr("Enthalpies (kJ/mole)"), this);
    auto* enthalpiesGrid = new QGridLayout(enthalpies);
    AddField(enthalpiesGrid, 0, 0, tr("V&aporization"), IDC_PROP_VAPORIZATION_ENTHALPY);
    AddField(enthalpiesGrid, 1, 0, tr("&Formation in a gas phase"), IDC_PROP_FORMATION_ENTHALPY);
    AddField(enthalpiesGrid, 2, 0, tr("Fu&sion"), IDC_PROP_FUSION_ENTHALPY);
    top->addWidget(enthalpies, 1, 1);

    auto* transport = new QGroupBox(tr("Electricity and Heat"), this);
    auto* transportGrid = new QGridLayout(transport);
    // AddField puts the label in the given column and the field in the next, so columns 0 and 2
    // make two pairs: resistivity in 0 and 1, conductivity in 2 and 3.
    AddField(transportGrid, 0, 0, tr("Electrical resis&tivity"), IDC_PROP_RESISTIVITY);
    AddField(transportGrid, 0, 2, tr("Electrical co&nductivity"), IDC_PROP_CONDUCTIVITY);
    AddField(transportGrid, 1, 0, tr("T&hermal conductivity"), IDC_PROP_THERMAL_CONDUCTIVITY);
    AddField(transportGrid, 1, 2, tr("Spe&cific heat"), IDC_PROP_SPECIFIC_HEAT);
    // Only the field columns 1 and 3 stretch, equally, so the labels keep their natural width.
    transportGrid->setColumnStretch(1, 1);
    transportGrid->setColumnStretch(3, 1);
    // Row 2, column 0, one row high and two columns wide: the box lies under both columns above.
    top->addWidget(transport, 2, 0, 1, 2);

    auto* other = new QGroupBox(tr("Sound and Light"), this);
    auto* otherGrid = new QGridLayout(other);
    AddField(otherGrid, 0, 0, tr("&Velocity of sound (m/s)"), IDC_PROP_SOUND_VELOCITY);
    AddField(otherGrid, 0, 2, tr("&Poisson's ratio"), IDC_PROP_POISSONS_RATIO);
    AddField(otherGrid, 1, 0, tr("&Reflectivity (%)"), IDC_PROP_REFLECTIVITY);
    AddField(otherGrid, 1, 2, tr("Refractive in&dex"), IDC_PROP_REFRACTIVE_INDEX);
    otherGrid->setColumnStretch(1, 1);
    otherGrid->setColumnStretch(3, 1);
    top->addWidget(other, 3, 0, 1, 2);
    // No box uses row 4; it takes the spare height so that the rows above do not spread apart.
    top->setRowStretch(4, 1);
}
