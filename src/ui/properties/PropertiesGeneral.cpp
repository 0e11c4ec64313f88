/*
 * Lays out the General page as three blocks from top to bottom: the element's identity, its place
 * in the periodic table, and properties of its matter. The fields start empty and are filled by
 * SetValues of the base class, which matches them by control number. The page also watches its
 * atomic number field for focus through an event filter.
 */
#include "properties/PropertiesGeneral.h"

#include "resources/ResourceIds.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

CPropertiesGeneral::CPropertiesGeneral(QWidget* parent)
    : CPropertiesFieldPage(0, IDD_PROP_GENERAL, QStringLiteral("General"), parent)
{
    auto* top = new QVBoxLayout(this);

    auto* identity = new QGridLayout;
    // AddField returns the field it made, so the filter can be attached here; no other field gets
    // it. The & letters differ across all three blocks, which keeps each Alt shortcut unambiguous.
    AddField(identity, 0, 0, tr("Atomic &number"), IDC_PROP_NUMBER)->installEventFilter(this);
    AddField(identity, 0, 2, tr("Atomic &weight"), IDC_PROP_ATOMIC_WEIGHT);
    AddField(identity, 1, 0, tr("N&ame"), IDC_PROP_NAME);
    AddField(identity, 1, 2, tr("&Latin name"), IDC_PROP_LATIN_NAME);
    AddField(identity, 2, 0, tr("Number of neu&trons"), IDC_PROP_NEUTRONS);
    AddField(identity, 2, 2, tr("S&ynthetic"), IDC_PROP_SYNTHETIC);
    identity->setColumnStretch(1, 1);
    identity->setColumnStretch(3, 1);
    top->addLayout(identity);

    auto* place = new QGroupBox(tr("Place in the Periodic Table"), this);
    auto* placeGrid = new QGridLayout(place);
    AddField(placeGrid, 0, 0, tr("&Group"), IDC_PROP_GROUP);
    AddField(placeGrid, 0, 2, tr("Group na&me"), IDC_PROP_GROUP_NAME);
    AddField(placeGrid, 1, 0, tr("&Subgroup"), IDC_PROP_SUBGROUP);
    AddField(placeGrid, 1, 2, tr("&Period"), IDC_PROP_PERIOD);
    AddField(placeGrid, 2, 0, tr("&Row"), IDC_PROP_ROW);
    placeGrid->setColumnStretch(1, 1);
    // Spare width is shared 1 to 2, so the column holding the group name and the period grows
    // twice as fast as the other field column.
    placeGrid->setColumnStretch(3, 2);
    top->addWidget(place);

    auto* matter = new QGridLayout;
    AddField(matter, 0, 0, tr("Molar &volume (cm³/mol)"), IDC_PROP_MOLAR_VOLUME);
    AddField(matter, 0, 2, tr("&Density of solid (g/cm³)"), IDC_PROP_DENSITY);
    // A span of 3 stretches the field over columns 1 to 3, level with the two label and field
    // pairs of the row above.
    AddField(matter, 1, 0, tr("&Crystal structure"), IDC_PROP_CRYSTAL_STRUCTURE, 3);
    AddField(matter, 2, 0, tr("&Oxidation states"), IDC_PROP_OXIDATION_STATES, 3);
    AddField(matter, 3, 0, tr("Acid/&base properties"), IDC_PROP_ACID_BASE, 3);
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
    // The base class lets the event through, so the field still handles the focus itself, after
    // the repaint.
    return CPropertiesFieldPage::eventFilter(watched, event);
}
