#include "groups/GroupRules.h"

namespace GroupRules {

QString StateToText(const unsigned char* state, bool* isEmpty)
{
    QString text;
    text.reserve(kElementSlots);
    bool empty = true;
    for (int i = 0; i < kElementSlots; ++i) {
        const unsigned char s = state[i] <= Unavailable ? state[i] : static_cast<unsigned char>(Available);
        text += QChar(u'0' + s);
        if (s == Member)
            empty = false;
    }
    if (isEmpty)
        *isEmpty = empty;
    return text;
}

void TextToState(const QString& text, unsigned char* state)
{
    for (int i = 0; i < kElementSlots; ++i) {
        unsigned char s = Available;
        if (i < text.size()) {
            const QChar c = text.at(i);
            if (c >= u'0' && c <= u'9')
                s = static_cast<unsigned char>(c.unicode() - u'0');
        }
        state[i] = s <= Unavailable ? s : static_cast<unsigned char>(Available);
    }
}

bool IsEmpty(const unsigned char* state)
{
    for (int i = 0; i < kElementSlots; ++i)
        if (state[i] == Member)
            return false;
    return true;
}

void InitStateFromParent(const unsigned char* parent, unsigned char* child)
{
    for (int i = 0; i < kElementSlots; ++i)
        child[i] = parent[i] == Member ? Available : Unavailable;
}

bool ConflictsWithParent(const unsigned char* parent, const unsigned char* child)
{
    for (int i = 0; i < kElementSlots; ++i)
        if (child[i] == Member && parent[i] == Available)
            return true;
    return false;
}

void SyncWithParent(const unsigned char* parent, unsigned char* child)
{
    for (int i = 0; i < kElementSlots; ++i) {
        if (parent[i] == Available || parent[i] == Unavailable)
            child[i] = Unavailable;
        else if (parent[i] == Member && child[i] == Unavailable)
            child[i] = Available;
    }
}

void ToggleElements(unsigned char* state, const QVector<short>& elementSlots)
{
    for (short slot : elementSlots) {
        if (slot < 0 || slot >= kElementSlots)
            continue;
        if (state[slot] == Member)
            state[slot] = Available;
        else if (state[slot] == Available)
            state[slot] = Member;
    }
}

QString ForbiddenNameChars()
{
    return QStringLiteral("|=+'\"\\/[].,:;?!<>");
}

QString ForbiddenNameCharsText()
{
    const QString chars = ForbiddenNameChars();
    QString text;
    for (int i = 0; i < chars.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += chars.at(i);
    }
    return text;
}

bool HasForbiddenChar(const QString& name)
{
    const QString chars = ForbiddenNameChars();
    for (QChar c : name)
        if (chars.contains(c))
            return true;
    return false;
}

} // namespace GroupRules
