/*
 * Lays out the Atomic page: radii and electronegativity on the left, ionization potentials on the
 * right, and the electron shells and two single values across the full width below. The
 * constructor only creates empty read-only fields, each named by its control number. SetValues of
 * the base class later finds them by that name, so a field needs no member here.
 */
#include "properties/PropertiesAtomic.h"

#include "resources/ResourceIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CPropertiesAtomic::CPropertiesAtomic(QWidget* parent)
    : CPropertiesFieldPage(2, IDD_PROP_ATOMIC, QStringLiteral("Atomic"), parent)
{
    auto* top = new QGridLayout(this);

    auto* radii = new QGroupBox(tr("Radiuses (pm)"), this);
    auto* radiiGrid = new QGridLayout(radii);
    // The letters marked with & differ across the whole page, not just within a box; a repeated
    // one would make the Alt shortcut ambiguous.
    AddField(radiiGrid, 0, 0, tr("&Atomic"), IDC_PROP_ATOMIC_RADIUS);
    AddField(radiiGrid, 1, 0, tr("&Covalent"), IDC_PROP_COVALENT_RADIUS);
    AddField(radiiGrid, 2, 0, tr("Pauling, of the +&1 ion"), IDC_PROP_PAULING_RADIUS);
    AddField(radiiGrid, 3, 0, tr("&Van der Waals"), IDC_PROP_VAN_DER_WAALS_RADIUS);
    top->addWidget(radii, 0, 0);

    auto* potentials = new QGroupBox(tr("Ionization Potential (e.V.)"), this);
    auto* potentialsGrid = new QGridLayout(potentials);
    AddField(potentialsGrid, 0, 0, tr("&First"), IDC_PROP_IONIZATION_1);
    AddField(potentialsGrid, 1, 0, tr("&Second"), IDC_PROP_IONIZATION_2);
    AddField(potentialsGrid, 2, 0, tr("&Third"), IDC_PROP_IONIZATION_3);
    AddField(potentialsGrid, 3, 0, tr("F&ourth"), IDC_PROP_IONIZATION_4);
    AddField(potentialsGrid, 4, 0, tr("Fift&h"), IDC_PROP_IONIZATION_5);
    // Spans rows 0 and 1, so the five potentials stand beside both the radii and the
    // electronegativity box.
    top->addWidget(potentials, 0, 1, 2, 1);

    auto* negativity = new QGroupBox(tr("Electronegativity"), this);
    auto* negativityGrid = new QGridLayout(negativity);
    AddField(negativityGrid, 0, 0, tr("By &Pauling"), IDC_PROP_PAULING_ELECTRONEGATIVITY);
    AddField(negativityGrid, 1, 0, tr("By All&red-Rochow"), IDC_PROP_ALLRED_ROCHOW_ELECTRONEGATIVITY);
    top->addWidget(negativity, 1, 0);

    auto* shells = new QGroupBox(tr("Electron Allocation in Atom"), this);
    auto* shellsGrid = new QGridLayout(shells);
    // The order has to follow the letters "KLMNOPQ", as one index serves both; the loop's 7 is the
    // length of each.
    static const int kShellControls[] = {IDC_PROP_SHELL_K, IDC_PROP_SHELL_L, IDC_PROP_SHELL_M, IDC_PROP_SHELL_N,
                                         IDC_PROP_SHELL_O, IDC_PROP_SHELL_P, IDC_PROP_SHELL_Q};
    for (int i = 0; i < 7; ++i) {
        // Each shell is one column of letter, field and orbital: i = 0 gives K over its field over
        // 1s, i = 6 gives Q and 7s.
        auto* shell = new QLabel(QString(QLatin1Char("KLMNOPQ"[i])), shells);
        auto* orbital = new QLabel(QStringLiteral("%1s").arg(i + 1), shells);
        shell->setAlignment(Qt::AlignCenter);
        orbital->setAlignment(Qt::AlignCenter);
        // MakeField is used rather than AddField because the label goes above the field, not to
        // its left.
        QLineEdit* field = MakeField(kShellControls[i]);
        field->setAlignment(Qt::AlignCenter);
        shell->setBuddy(field);
        shellsGrid->addWidget(shell, 0, i);
        shellsGrid->addWidget(field, 1, i);
        shellsGrid->addWidget(orbital, 2, i);
    }
    top->addWidget(shells, 2, 0, 1, 2);

    // This grid has no widget yet, so AddField creates its labels without a parent; addLayout
    // below gives them the page as parent.
    auto* other = new QGridLayout;
    AddField(other, 0, 0, tr("&Bond length"), IDC_PROP_BOND_LENGTH);
    AddField(other, 0, 2, tr("&NMR frequency of the nucleus"), IDC_PROP_NMR_FREQUENCY);
    top->addLayout(other, 3, 0, 1, 2);
    // The empty row 4 takes the spare height, which keeps the boxes together at the top.
    top->setRowStretch(4, 1);
}
