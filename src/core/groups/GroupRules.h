#pragma once

#include "groups/GroupItemData.h"

#include <QString>
#include <QVector>

// The rules on element states and group names that need no tree.
namespace GroupRules {

// The State text: one decimal digit per slot, no separator.
QString StateToText(const unsigned char* state, bool* isEmpty = nullptr);
// Reads a State text character by character. A digit reads as its value,
// anything else (and a missing character) as Available; a value that is no
// state also reads as Available, so that the text written back is well-formed.
void TextToState(const QString& text, unsigned char* state);
// No slot is Member.
bool IsEmpty(const unsigned char* state);

// A new group: Available where the parent has Member, Unavailable elsewhere.
void InitStateFromParent(const unsigned char* parent, unsigned char* child);
// Some slot is Member in the child while the parent has it only Available.
bool ConflictsWithParent(const unsigned char* parent, const unsigned char* child);
// Brings the child into line with its parent: what the parent lacks becomes
// Unavailable, what the parent has again becomes Available.
void SyncWithParent(const unsigned char* parent, unsigned char* child);
// Flips Member and Available for each listed slot, in list order;
// Unavailable slots and slot numbers outside the table stay as they are.
void ToggleElements(unsigned char* state, const QVector<short>& elementSlots);

// The longest group name the label editor takes.
constexpr int kMaxNameLength = 50;
// The seventeen characters a group name may not contain, in message order.
QString ForbiddenNameChars();
// Those characters each followed by one blank except the last, for message 61281.
QString ForbiddenNameCharsText();
bool HasForbiddenChar(const QString& name);

} // namespace GroupRules
