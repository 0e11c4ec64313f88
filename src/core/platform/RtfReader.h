#pragma once

#include <QByteArray>
#include <QTextFormat>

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
//
// Two destinations of the program's own mark the lines of a table whose
// heading lines are repeated on every printed page the table reaches: a
// paragraph holding kTableHeadingMark is one of the table's heading lines, a
// paragraph holding kTableBodyMark one of its other lines. Their blocks get
// kTableLineProperty with the value TableHeading or TableBody. Other readers
// skip both, as every unknown {\*...}.
class CRtfReader {
public:
    static constexpr const char* kTableHeadingMark = "{\\*\\tvtablehead}";
    static constexpr const char* kTableBodyMark = "{\\*\\tvtablerow}";
    static constexpr int kTableLineProperty = QTextFormat::UserProperty + 1;
    enum TableLine { NoTableLine = 0, TableHeading = 1, TableBody = 2 };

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
