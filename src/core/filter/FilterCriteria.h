#pragma once

#include "data/ElementInfo.h"

// The criteria a filter's criteria form edits, named as the document's
// members they are copied to and from.
struct FilterCriteria {
    float m_fWaveMin = 0;
    float m_fWaveMax = 0;
    float m_fExcitationMin = 0;
    float m_fExcitationMax = 0;
    int m_nArcMin = 0;
    int m_nArcMax = 0;
    int m_nSparkMin = 0;
    int m_nSparkMax = 0;
    float m_fDelta = 0;
    int m_nSource = 0;
    int m_nIonisationMin = 0;
    int m_nIonisationMax = 0;
    bool m_bByWavelengths = true;
    bool m_bLinesExtension = false;
    bool m_bOverlapping = true;
    bool m_bNanometres = false;

    bool operator==(const FilterCriteria&) const = default;

    // Criteria over the whole table of lines by wavelength: every bound at
    // the database's own range, no ionisation condition.
    static FilterCriteria WholeWaveLengths(const LineLimits& l)
    {
        FilterCriteria c;
        c.m_fWaveMin = l.waveMinWaves;
        c.m_fWaveMax = l.waveMaxWaves;
        c.m_fExcitationMin = l.excitationMin;
        c.m_fExcitationMax = l.excitationMax;
        c.m_nArcMin = l.arcMin;
        c.m_nArcMax = l.arcMax;
        c.m_nSparkMin = l.sparkMin;
        c.m_nSparkMax = l.sparkMax;
        c.m_nIonisationMin = 0;
        c.m_nIonisationMax = l.ionisationMaxWaves;
        return c;
    }
};
