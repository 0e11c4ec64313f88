#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of stored filters: Windows-1252. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same number, so every byte string decodes and every
// decoded text encodes back to the same bytes.

// Encodes text; ok is false (and the result empty) when a character has no
// Windows-1252 byte.
QByteArray EncodeAnsi(const QString& text, bool* ok = nullptr);
// Decodes any byte string.
QString DecodeAnsi(const QByteArray& bytes);
