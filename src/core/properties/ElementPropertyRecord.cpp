/*
 * Reads one element's row of PropertyEn and keeps each property as display text. A fixed table
 * drives everything: an entry's position is the property's index, and the entry names the column
 * to read, the text form, and the page and control that show it. Load walks that table and passes
 * each database value through PropertyText into the array slot of the same index. Title and
 * lookups by control then work on those indexes, so the table, the kProp constants and the array
 * must stay in step.
 */
#include "properties/ElementPropertyRecord.h"

#include "DaoRecordset.h"
#include "platform/Helpers.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

namespace {

// These values are stored in the table as plain ints and compared with the page passed to
// PropertyFieldOfControl. None marks an entry that no control shows.
enum Page { General = 0, Physical = 1, Atomic = 2, History = 3, Literature = 4, None = -1 };
using F = PropertyForm;

// The order is part of the interface: kPropSymbol is 3 because "Symbol" is the fourth entry, and
// an entry inserted earlier would shift that and later constants. The size is fixed at
// kPropertyFieldCount, and a list that is too short still compiles, leaving null column names at
// its end.
const std::array<PropertyFieldDef, kPropertyFieldCount> kFields = {{
    {"Number", F::Integer, General, IDC_PROP_NUMBER},
    {"Title", F::Text, General, IDC_PROP_NAME},
    {"Latin Title", F::Text, General, IDC_PROP_LATIN_NAME},
    {"Symbol", F::Text, None, 0},
    {"Group", F::Text, General, IDC_PROP_GROUP},
    {"Group Name", F::Text, General, IDC_PROP_GROUP_NAME},
    {"Sub Group", F::YesNo, General, IDC_PROP_SUBGROUP},
    {"Period", F::Text, General, IDC_PROP_PERIOD},
    {"Row", F::Integer, General, IDC_PROP_ROW},
    {"History", F::Text, History, IDC_PROP_HISTORY},
    {"Atomic Weight", F::Real8, General, IDC_PROP_ATOMIC_WEIGHT},
    {"Molar volume", F::Real4, General, IDC_PROP_MOLAR_VOLUME},
    {"Number of Neutron", F::Integer, General, IDC_PROP_NEUTRONS},
    {"Synthetic", F::Text, General, IDC_PROP_SYNTHETIC},
    {"Crystal Structure", F::Text, General, IDC_PROP_CRYSTAL_STRUCTURE},
    {"Density of Solid", F::Real4, General, IDC_PROP_DENSITY},
    {"Oxidation States", F::Text, General, IDC_PROP_OXIDATION_STATES},
    {"Acid/Base Properties", F::Text, General, IDC_PROP_ACID_BASE},
    {"List of the literature", F::Text, Literature, IDC_PROP_LITERATURE},
    {"Youngs modulus", F::Real4, Physical, IDC_PROP_YOUNGS_MODULUS},
    {"Rigidity modulus", F::Real4, Physical, IDC_PROP_RIGIDITY_MODULUS},
    {"Bulk modulus", F::Real4, Physical, IDC_PROP_BULK_MODULUS},
    {"Modulus of elasticity", F::Text, Physical, IDC_PROP_ELASTICITY_MODULUS},
    {"Mineral hardness", F::Text, Physical, IDC_PROP_MINERAL_HARDNESS},
    {"Brinell hardness", F::Real4, Physical, IDC_PROP_BRINELL_HARDNESS},
    {"Vickers hardness", F::Real4, Physical, IDC_PROP_VICKERS_HARDNESS},
    {"Velocity of sound", F::Real4, Physical, IDC_PROP_SOUND_VELOCITY},
    {"Poissons ratio", F::Real4, Physical, IDC_PROP_POISSONS_RATIO},
    {"Electrical resistivity", F::Text, Physical, IDC_PROP_RESISTIVITY},
    {"Electrical Conductivity", F::Text, Physical, IDC_PROP_CONDUCTIVITY},
    {"Thermal Conductivity", F::Text, Physical, IDC_PROP_THERMAL_CONDUCTIVITY},
    {"Specific Heat", F::Real4, Physical, IDC_PROP_SPECIFIC_HEAT},
    {"Specific resistance", F::Text, None, 0},
    {"Melting Point,K", F::Real4, Physical, IDC_PROP_MELTING_POINT},
    {"Boiling Point,K", F::Real4, Physical, IDC_PROP_BOILING_POINT},
    {"Reflectivity", F::Integer, Physical, IDC_PROP_REFLECTIVITY},
    {"Refractive index", F::Text, Physical, IDC_PROP_REFRACTIVE_INDEX},
    {"Enthalpies vaporization", F::Real4, Physical, IDC_PROP_VAPORIZATION_ENTHALPY},
    {"Enthalpies of formation in a gas phase", F::Real4, Physical, IDC_PROP_FORMATION_ENTHALPY},
    {"Enthalpies fusion", F::Real4, Physical, IDC_PROP_FUSION_ENTHALPY},
    {"Bond Length", F::Real4, Atomic, IDC_PROP_BOND_LENGTH},
    {"Frequencies NMR for nucleuses", F::Real4, Atomic, IDC_PROP_NMR_FREQUENCY},
    {"Atomic Radius", F::Real4, Atomic, IDC_PROP_ATOMIC_RADIUS},
    {"Covalent Radius", F::Real4, Atomic, IDC_PROP_COVALENT_RADIUS},
    {"Pauling Radius of the +1 ion", F::Real4, Atomic, IDC_PROP_PAULING_RADIUS},
    {"Van der Waals Radius", F::Real4, Atomic, IDC_PROP_VAN_DER_WAALS_RADIUS},
    {"Electronegativity (by Pauling)", F::Real4, Atomic, IDC_PROP_PAULING_ELECTRONEGATIVITY},
    {"Electronegativity (by Allred Rochow)", F::Real4, Atomic, IDC_PROP_ALLRED_ROCHOW_ELECTRONEGATIVITY},
    {"K", F::Integer, Atomic, IDC_PROP_SHELL_K},
    {"L", F::Integer, Atomic, IDC_PROP_SHELL_L},
    {"M", F::Integer, Atomic, IDC_PROP_SHELL_M},
    {"N", F::Integer, Atomic, IDC_PROP_SHELL_N},
    {"O", F::Integer, Atomic, IDC_PROP_SHELL_O},
    {"P", F::Integer, Atomic, IDC_PROP_SHELL_P},
    {"Q", F::Integer, Atomic, IDC_PROP_SHELL_Q},
    {"First ionization potential", F::Real8, Atomic, IDC_PROP_IONIZATION_1},
    {"Second ionization potential", F::Real8, Atomic, IDC_PROP_IONIZATION_2},
    {"Third ionization potential", F::Real8, Atomic, IDC_PROP_IONIZATION_3},
    {"Fourth ionization potential", F::Real8, Atomic, IDC_PROP_IONIZATION_4},
    {"Fifth ionization potential", F::Real8, Atomic, IDC_PROP_IONIZATION_5},
}};

} // namespace

const std::array<PropertyFieldDef, kPropertyFieldCount>& PropertyFields()
{
    return kFields;
}

int PropertyFieldOfControl(int page, int controlId)
{
    // Both page and control must match. The entries without a control share page -1 and id 0, so
    // asking for that pair gives the first of them, index 3, and not -1.
    for (int i = 0; i < kPropertyFieldCount; ++i) {
        if (kFields[i].page == page && kFields[i].controlId == controlId)
            return i;
    }
    return -1;
}

QString PropertyText(const CDaoVariant& value, PropertyForm form)
{
    // Tested before any conversion, so a missing number shows as blank and cannot be mistaken for
    // a stored zero.
    if (value.isEmpty())
        return QString();
    switch (form) {
    case PropertyForm::Integer:
        return QString::number(value.toLong());
    case PropertyForm::Text:
        return value.toString();
    case PropertyForm::YesNo:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case PropertyForm::Real8:
        return TrimNumberText(QString::asprintf("%.8f", value.toDouble()));
    // Four decimals hide the rounding noise of a float: 0.7 widened to double is 0.69999999 at
    // eight decimals, but 0.7000 at four.
    case PropertyForm::Real4:
        return TrimNumberText(QString::asprintf("%.4f", static_cast<double>(value.toFloat())));
    }
    // Reached only when form holds a value outside the enumeration.
    return QString();
}

bool CElementPropertyRecord::Load(CDaoDatabase* db, int z)
{
    // Cleared before any check or query, so a failed load leaves blanks and not the texts of the
    // element loaded before.
    m_astrValues.fill(QString());
    if (z < 0 || !db)
        return false;
    CDaoRecordset rs(db);
    // The number goes in as a formatted int, so z = 26 ends the query with "Number=26". Zero
    // passes the check above and is queried like any other number.
    rs.Open(dbOpenDynaset, QString::asprintf("SELECT * FROM PropertyEn WHERE Number=%d", z));
    // An empty recordset stands at both its beginning and its end, so this tells whether a row
    // came back.
    const bool found = !rs.IsBOF() && !rs.IsEOF();
    if (found) {
        rs.MoveFirst();
        for (int i = 0; i < kPropertyFieldCount; ++i) {
            // The slot keeps the blank from the fill above, so indexes still match the table.
            if (i == kPropSpecificResistance)
                continue;
            // Columns are fetched by name, so their order in the database does not matter, but
            // each name in the table must match its column exactly in spelling.
            m_astrValues[i] = PropertyText(rs.GetFieldValue(QString::fromLatin1(kFields[i].column)), kFields[i].form);
        }
    }
    rs.Close();
    return found;
}

QString CElementPropertyRecord::Title() const
{
    // After a failed Load both values are blank, and the title ends in empty brackets.
    return LoadResString(IDS_ELEMENT_PROPERTIES) + QLatin1Char(' ') + m_astrValues[kPropSymbol] + QStringLiteral(" (") +
           m_astrValues[kPropTitle] + QLatin1Char(')');
}
