#pragma once

#include <QByteArray>

class QTextDocument;

// Reads rich text (RTF) into a QTextDocument: text and paragraphs, fonts of
// the font table with their character sets, colours of the colour table,
// size, bold, italic, underline, strike-out, super- and subscript, hidden
// text, alignment, indents, spacing and tab stops, \'hh in the font's code
// page, \uN with \ucN, and the usual special characters. Destinations it
// does not show (style sheet, information, pictures, headers, fields'
// instructions, every unknown {\*...}) are skipped; control words it does not
// know are ignored. Any byte string is read to its end in one pass, with
// bounded nesting, and what could be read is shown.
class CRtfReader {
public:
    // Lengths in the document are pixels at 96 dots per inch: 15 twips each.
    static constexpr int kTwipsPerPixel = 15;
    // Groups nested deeper than this keep the state of the deepest one.
    static constexpr int kMaxDepth = 256;
    // Tab stops kept per paragraph.
    static constexpr int kMaxTabStops = 128;

    // Replaces the content of doc. Returns whether the bytes open as rich
    // text ("{\rtf" after optional blanks); the content is read either way.
    static bool Read(const QByteArray& rtf, QTextDocument& doc);
    static bool LooksLikeRtf(const QByteArray& bytes);
};
