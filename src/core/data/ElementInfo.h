#pragma once

#include <QString>
#include <array>

// One slot of the element table: a row of table Elements.
struct ElementInfo {
    int z = 0;
    QString symbol;
    QString name;
    int group = 0;
    int period = 0;
    int metal = 0;
};

constexpr int kElementSlots = 110;
using ElementSlotTable = std::array<ElementInfo, kElementSlots>;

// Value ranges of the lines database, loaded at log-on.
struct LineLimits {
    float waveMinLines = 0;
    float waveMaxLines = 0;
    float waveMinWaves = 0;
    float waveMaxWaves = 0;
    float excitationMin = 0;
    float excitationMax = 0;
    int arcMin = 0;
    int arcMax = 0;
    int sparkMin = 0;
    int sparkMax = 0;
    unsigned char ionisationMaxLines = 0;
    int ionisationMaxWaves = 0;
};
