#include "NewPassword.h"

#include <QRandomGenerator>

QString NewPassword()
{
    static const QLatin1String kAlphabet("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    constexpr int kLength = 14;
    QString out;
    out.reserve(kLength);
    for (int i = 0; i < kLength; ++i)
        out += kAlphabet[static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(kAlphabet.size())))];
    return out;
}
