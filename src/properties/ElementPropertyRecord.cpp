#include "properties/ElementPropertyRecord.h"

#include "platform/Helpers.h"
#include "platform/ResourceString.h"
#include "platform/dao/DaoRecordset.h"

namespace {

enum Page { General = 0, Physical = 1, Atomic = 2, History = 3, Literature = 4, None = -1 };
using F = PropertyForm;

const std::array<PropertyFieldDef, kPropertyFieldCount> kFields = {{
    {"Number", F::Integer, General, 1081},
    {"Title", F::Text, General, 1084},
    {"Latin Title", F::Text, General, 1085},
    {"Symbol", F::Text, None, 0},
    {"Group", F::Text, General, 1089},
    {"Group Name", F::Text, General, 1090},
    {"Sub Group", F::YesNo, General, 1091},
    {"Period", F::Text, General, 1096},
    {"Row", F::Integer, General, 1097},
    {"History", F::Text, History, 1118},
    {"Atomic Weight", F::Real8, General, 1098},
    {"Molar volume", F::Real4, General, 1086},
    {"Number of Neutron", F::Integer, General, 1087},
    {"Synthetic", F::Text, General, 1088},
    {"Crystal Structure", F::Text, General, 1092},
    {"Density of Solid", F::Real4, General, 1093},
    {"Oxidation States", F::Text, General, 1094},
    {"Acid/Base Properties", F::Text, General, 1095},
    {"List of the literature", F::Text, Literature, 1120},
    {"Youngs modulus", F::Real4, Physical, 1121},
    {"Rigidity modulus", F::Real4, Physical, 1122},
    {"Bulk modulus", F::Real4, Physical, 1123},
    {"Modulus of elasticity", F::Text, Physical, 1124},
    {"Mineral hardness", F::Text, Physical, 1125},
    {"Brinell hardness", F::Real4, Physical, 1126},
    {"Vickers hardness", F::Real4, Physical, 1127},
    {"Velocity of sound", F::Real4, Physical, 1131},
    {"Poissons ratio", F::Real4, Physical, 1132},
    {"Electrical resistivity", F::Text, Physical, 1133},
    {"Electrical Conductivity", F::Text, Physical, 1134},
    {"Thermal Conductivity", F::Text, Physical, 1135},
    {"Specific Heat", F::Real4, Physical, 1136},
    {"Specific resistance", F::Text, None, 0},
    {"Melting Point,K", F::Real4, Physical, 1138},
    {"Boiling Point,K", F::Real4, Physical, 1139},
    {"Reflectivity", F::Integer, Physical, 1102},
    {"Refractive index", F::Text, Physical, 1103},
    {"Enthalpies vaporization", F::Real4, Physical, 1128},
    {"Enthalpies of formation in a gas phase", F::Real4, Physical, 1129},
    {"Enthalpies fusion", F::Real4, Physical, 1130},
    {"Bond Length", F::Real4, Atomic, 1104},
    {"Frequencies NMR for nucleuses", F::Real4, Atomic, 1067},
    {"Atomic Radius", F::Real4, Atomic, 1068},
    {"Covalent Radius", F::Real4, Atomic, 1069},
    {"Pauling Radius of the +1 ion", F::Real4, Atomic, 1070},
    {"Van der Waals Radius", F::Real4, Atomic, 1071},
    {"Electronegativity (by Pauling)", F::Real4, Atomic, 1072},
    {"Electronegativity (by Allred Rochow)", F::Real4, Atomic, 1073},
    {"K", F::Integer, Atomic, 1079},
    {"L", F::Integer, Atomic, 1080},
    {"M", F::Integer, Atomic, 1082},
    {"N", F::Integer, Atomic, 1083},
    {"O", F::Integer, Atomic, 1099},
    {"P", F::Integer, Atomic, 1100},
    {"Q", F::Integer, Atomic, 1101},
    {"First ionization potential", F::Real8, Atomic, 1074},
    {"Second ionization potential", F::Real8, Atomic, 1075},
    {"Third ionization potential", F::Real8, Atomic, 1076},
    {"Fourth ionization potential", F::Real8, Atomic, 1077},
    {"Fifth ionization potential", F::Real8, Atomic, 1078},
}};

} // namespace

const std::array<PropertyFieldDef, kPropertyFieldCount>& PropertyFields()
{
    return kFields;
}

int PropertyFieldOfControl(int page, int controlId)
{
    for (int i = 0; i < kPropertyFieldCount; ++i) {
        if (kFields[i].page == page && kFields[i].controlId == controlId)
            return i;
    }
    return -1;
}

QString PropertyText(const CDaoVariant& value, PropertyForm form)
{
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
    case PropertyForm::Real4:
        return TrimNumberText(QString::asprintf("%.4f", static_cast<double>(value.toFloat())));
    }
    return QString();
}

bool CElementPropertyRecord::Load(CDaoDatabase* db, int z)
{
    m_astrValues.fill(QString());
    if (z < 0 || !db)
        return false;
    CDaoRecordset rs(db);
    rs.Open(dbOpenDynaset, QString::asprintf("SELECT * FROM PropertyEn WHERE Number=%d", z));
    const bool found = !rs.IsBOF() && !rs.IsEOF();
    if (found) {
        rs.MoveFirst();
        for (int i = 0; i < kPropertyFieldCount; ++i) {
            if (i == kPropSpecificResistance)
                continue;
            m_astrValues[i] = PropertyText(rs.GetFieldValue(QString::fromLatin1(kFields[i].column)), kFields[i].form);
        }
    }
    rs.Close();
    return found;
}

QString CElementPropertyRecord::Title() const
{
    return LoadResString(61269) + QLatin1Char(' ') + m_astrValues[kPropSymbol] + QStringLiteral(" (") +
           m_astrValues[kPropTitle] + QLatin1Char(')');
}
