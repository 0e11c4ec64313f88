#pragma once

#include <QString>

// Ion names as line lists write them: an element symbol and the
// ionisation stage as a Roman numeral ("Fe I", "FE II", "FeI", "[O III]").
namespace IonName {

// 1..30 for "I".."XXX", 0 for anything else.
int RomanValue(const QString& numeral);

// The standard spelling of an element symbol in any letter case ("FE" ->
// "Fe"), or an empty text for no element of atomic number 1 to 110.
QString CanonicalSymbol(const QString& symbol);

// Splits "Fe I", "FE  II" or (compact) "FeI", "ArII" into the standard
// symbol and the stage; false when the text is not such a name.
bool Parse(const QString& text, QString& element, int& stage);

} // namespace IonName
