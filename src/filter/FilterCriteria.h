#pragma once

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
};
