#pragma once

#include <QByteArray>
#include <QString>

// Text made safe to place into rich text: "\", "{" and "}" are escaped, tabs
// and line breaks become \tab and \line, other control characters are
// dropped, and every character beyond ASCII is written as \uN with a "?" for
// readers without Unicode, in a group of its own with \uc1 so that the
// surrounding text's \uc setting does not matter. Plain ASCII text comes out
// unchanged, so the result can never change the document's structure.
QByteArray RtfEscape(const QString& text);
