// The stored form of a filter: the bytes of Filters.DocumentContents.
#include "filter/TarvoDoc.h"

#include "data/ByteArrayFile.h"
#include "filter/Archive.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

// Turns a filter into the bytes kept in the database and back. Serialize handles both directions,
// and SerializeToBytes runs it over a byte array and turns an archive exception into a message and
// -1. The values carry no tags, only their order gives them meaning, so a change to one branch
// needs the same change in the other, and filters already stored depend on that order.
void CTarvoDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const FilterCriteria& c = m_criteria;
        // Wavelength, excitation and ionisation go out maximum first, arc and spark minimum first;
        // reading follows the same mixed order.
        ar << m_bInclusive << m_nCurElement << c.m_fWaveMax << c.m_fWaveMin << c.m_fExcitationMax << c.m_fExcitationMin
           << c.m_nIonisationMax << c.m_nIonisationMin << c.m_nArcMin << c.m_nArcMax << c.m_nSparkMin << c.m_nSparkMax
           << c.m_nSource << c.m_fDelta << c.m_bNanometres << c.m_bByWavelengths << c.m_bLinesExtension
           << c.m_bOverlapping;
        ar << int32_t(m_aFilterElements.GetSize());
        for (int i = 0; i < m_aFilterElements.GetSize(); ++i) {
            ElementEntry* e = m_aFilterElements.GetAt(i);
            ar << e->m_strName << e->m_strSymbol << e->m_nZ << e->m_bChecked;
            e->m_localLimits.Serialize(ar);
        }
        // The table view is asked to save its columns before they are written below; without a
        // view the values held in m_columns go out as they are.
        if (IResultTableView* table = ResultTable()) {
            table->SaveColumnOrder();
            table->SaveColumnWidths();
        }
        // No count precedes the columns, so kColumns is itself part of the stored form.
        for (int i = 0; i < kColumns; ++i)
            ar << m_columns.m_anColumnOrder[i] << m_columns.m_anColumnWidth[i];
        return;
    }

    // Everything is read into locals first and taken over only once the
    // whole form has been read, so a damaged form leaves the document as it was.
    bool inclusive = false;
    int32_t curElement = 0, count = 0;
    FilterCriteria c;
    ar >> inclusive >> curElement >> c.m_fWaveMax >> c.m_fWaveMin >> c.m_fExcitationMax >> c.m_fExcitationMin >>
        c.m_nIonisationMax >> c.m_nIonisationMin >> c.m_nArcMin >> c.m_nArcMax >> c.m_nSparkMin >> c.m_nSparkMax >>
        c.m_nSource >> c.m_fDelta >> c.m_bNanometres >> c.m_bByWavelengths >> c.m_bLinesExtension >> c.m_bOverlapping;
    ar >> count;
    // A negative count can only come from damaged bytes and is reported the same way as other
    // archive errors.
    if (count < 0)
        throw CArchiveException(CArchiveException::badSchema);
    CElementEntryArray elements;
    for (int32_t i = 0; i < count; ++i) {
        auto e = std::make_unique<ElementEntry>();
        ar >> e->m_strName >> e->m_strSymbol >> e->m_nZ >> e->m_bChecked;
        e->m_localLimits.Serialize(ar);
        elements.Add(std::move(e));
    }
    std::array<int32_t, kColumns> order{}, width{};
    for (int i = 0; i < kColumns; ++i)
        ar >> order[i] >> width[i];

    m_bInclusive = inclusive;
    m_nCurElement = curElement;
    m_criteria = c;
    // Reading appends to the document's list; it is empty when a filter is opened.
    for (int i = 0; i < elements.GetSize(); ++i)
        m_aFilterElements.Add(std::make_unique<ElementEntry>(std::move(elements.ElementAt(i))));
    m_columns.m_anColumnOrder = order;
    m_columns.m_anColumnWidth = width;
    // Notes which of the two tables the restored column order and widths belong to.
    m_columns.m_bOfWavelengths = c.m_bByWavelengths;
}

qint64 CTarvoDoc::SerializeToBytes(QByteArray& bytes, bool storing)
{
    // When loading, the array is the input and must keep its content.
    if (storing)
        bytes.clear();
    CByteArrayFile file(2000000);
    file.SetArray(&bytes, true);
    CArchiveFileStorage<CByteArrayFile> storage(file);
    CArchive ar(&storage, storing ? CArchive::store : CArchive::load, 4096);
    try {
        Serialize(ar);
        // Closing belongs inside the try block: it writes out what the archive still buffers,
        // which can fail too, and the length below is complete only afterwards.
        ar.Close();
    } catch (const CArchiveException&) {
        // The array belongs to the caller, so the file lets go of it on both ways out.
        file.Detach();
        AfxMessageBox(LoadResString(IDS_FILTER_DAMAGED), MB_ICONEXCLAMATION);
        return -1;
    }
    const auto length = static_cast<qint64>(file.GetLength());
    file.Detach();
    return length;
}
