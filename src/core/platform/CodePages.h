#pragma once

#include <QByteArray>
#include <QString>

// Windows and DOS code pages of rich text: the code page a font's character
// set stands for, and decoding bytes in a code page. The single-byte pages
// of Western, Central and Eastern Europe, Greek, Turkish, Hebrew, Arabic,
// Baltic, Vietnamese and Thai text, DOS 437 and 850 and Mac Roman are built
// in; the East Asian double-byte pages go through Qt's converters.

// The code page of an RTF character set number (\fcharset); -1 for the
// document's default (charset 1) and for sets without a code page.
int CodePageOfCharset(int charset);

// True when bytes of this code page decode one by one.
bool IsSingleByteCodePage(int codePage);

// The character of a byte of a single-byte code page; bytes the page leaves
// undefined stand for the character of the same number. An unknown page is
// read as 1252.
char16_t DecodeCodePageByte(int codePage, unsigned char byte);

// Decodes a byte string. An incomplete or invalid double-byte sequence gives
// the replacement character; a page Qt cannot convert is read as 1252.
QString DecodeCodePage(int codePage, const QByteArray& bytes);
