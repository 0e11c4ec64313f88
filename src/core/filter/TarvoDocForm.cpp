// What the document does for the criteria form, the element list and the
// local windows: switching the table and the unit, the initial values, the
// local windows as text and the element's properties.
#include "filter/TarvoDoc.h"

#include "data/LinesContext.h"
#include "platform/DecimalText.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/View.h"
#include "resources/ResourceIds.h"

void CTarvoDoc::BuildFormCommands()
{
    OnCommand(ID_FILTER_INITIAL_VALUES, [this] { SetUpInitialValues(); });
    // Without a selection the command stays enabled and does nothing.
    OnCommand(ID_ELEMENT_PROPERTIES, [this] {
        if (IElementListView* list = ElementList())
            list->ShowCurrentElementProperties(0);
    });
    OnUpdateCommandUI(ID_ELEMENT_PROPERTIES, [this](CCmdUI& ui) {
        if (IElementListView* list = ElementList(); list && list->HasCurrentItem())
            ui.Enable(true);
    });
}

ILocalLimitsView* CTarvoDoc::LocalLimits() const
{
    return dynamic_cast<ILocalLimitsView*>(GetView(kLocalView));
}

FilterCriteria CTarvoDoc::InitialCriteria(const LineLimits& limits)
{
    FilterCriteria c = FilterCriteria::WholeWaveLengths(limits);
    c.m_fDelta = 0.1f;
    c.m_nSource = 0;
    c.m_bByWavelengths = true;
    c.m_bLinesExtension = false;
    c.m_bOverlapping = true;
    c.m_bNanometres = false;
    return c;
}

void CTarvoDoc::OnTableSwitched(bool byWavelengths)
{
    ICriteriaView* form = CriteriaForm();
    // Starting from what the form shows keeps the user's other entries, even those the document
    // has not taken yet.
    FilterCriteria c = form ? form->ReadShownCriteria() : m_criteria;
    const LineLimits& l = m_context.Limits();
    const int highest = byWavelengths ? l.ionisationMaxWaves : l.ionisationMaxLines;
    // The limits are in angstroms and are scaled to the unit in use: a limit of 2000 becomes 200
    // while nanometres are shown.
    c.m_fWaveMin = (byWavelengths ? l.waveMinWaves : l.waveMinLines) * UnitFactor();
    c.m_fWaveMax = (byWavelengths ? l.waveMaxWaves : l.waveMaxLines) * UnitFactor();
    c.m_nIonisationMax = highest;
    c.m_nIonisationMin = 0;
    c.m_bByWavelengths = byWavelengths;
    m_bRebuildColumns = true;
    if (!form) {
        m_criteria = c;
        return;
    }
    // The stage lists are refilled for the new table before the criteria are shown, since those
    // select its highest stage.
    form->FillIonisationLists(highest);
    form->ShowCriteria(c);
    // The form shows the rest; the document keeps the table the user chose.
    m_criteria.m_bByWavelengths = byWavelengths;
}

void CTarvoDoc::OnUnitSwitched(float factor, bool nanometres)
{
    // The document's unit is the new one from here on, so that whatever the
    // views read meanwhile is converted with the new factor.
    m_criteria.m_bNanometres = nanometres;
    ICriteriaView* form = CriteriaForm();
    FilterCriteria c = form ? form->ReadShownCriteria() : m_criteria;
    // The values are still in the old unit here. With factor 0.1 a window from 2500 to 3000
    // becomes 250 to 300, and a Delta of 0.1 becomes 0.01.
    c.m_fWaveMin *= factor;
    c.m_fWaveMax *= factor;
    c.m_fDelta *= factor;
    c.m_bNanometres = nanometres;
    for (int i = 0; i < m_aFilterElements.GetSize(); ++i) {
        CStringTable& table = m_aFilterElements.GetAt(i)->m_localLimits;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            for (int col = 0; col < table.GetColumnCount(); ++col) {
                QString cell;
                table.GetCell(r, col, cell);
                // Bounds are texts, so their decimal point is moved instead of multiplying by
                // factor, which could add stray digits.
                table.SetCell(r, col, ConvertLocalLimit(cell, nanometres));
            }
        }
    }
    // With a form, the document takes over only the unit here; the converted window and Delta go
    // to the form and return through UpdateFromViews.
    if (!form)
        m_criteria = c;
    // The form gets its converted values after this general refresh, so they are what it shows in
    // the end.
    UpdateAllViews(nullptr, 0, this);
    if (form)
        form->ShowCriteria(c);
}

void CTarvoDoc::SetUpInitialValues()
{
    CView* listView = GetView(kElementView);
    // Any answer but Yes leaves the filter as it is.
    if (TarvoMessageBox(LoadResString(IDS_RESET_FILTER_FIELDS), QString(), MB_YESNO | MB_ICONQUESTION,
                        listView ? listView->GetWidget() : nullptr) != IDYES)
        return;
    // Set before the views are reset, so that UnitFactor() already returns 1.0 if a view asks for
    // it meanwhile.
    m_criteria.m_bByWavelengths = true;
    m_criteria.m_bLinesExtension = false;
    m_criteria.m_bOverlapping = true;
    m_criteria.m_bNanometres = false;
    if (ICriteriaView* form = CriteriaForm())
        form->ResetToInitialValues();
    else
        m_criteria = InitialCriteria(m_context.Limits());
    if (IElementListView* list = ElementList())
        list->ResetElements();
    else
        ResetElementEntries();
    // Comes last, so that the view shows the windows as the reset left them.
    if (ILocalLimitsView* local = LocalLimits())
        local->RefreshLimits();
}

void CTarvoDoc::ResetElementEntries()
{
    for (int i = 0; i < m_aFilterElements.GetSize(); ++i) {
        ElementEntry* entry = m_aFilterElements.GetAt(i);
        // ClearRows keeps the two bound columns. Clear would drop them too, and AddRow would then
        // refuse every new pair of bounds.
        entry->m_localLimits.ClearRows();
        entry->m_bChecked = true;
    }
}

// The index is checked at each call, because it can be -1, and its initial 0 is out of range while
// the filter has no elements.
ElementEntry* CTarvoDoc::CurrentElement() const
{
    if (m_nCurElement < 0 || m_nCurElement >= m_aFilterElements.GetSize())
        return nullptr;
    return m_aFilterElements.GetAt(m_nCurElement);
}

QString CTarvoDoc::LocalWindowsText() const
{
    QString text;
    for (int i = 0; i < m_aFilterElements.GetSize(); ++i) {
        const ElementEntry* entry = m_aFilterElements.GetAt(i);
        const CStringTable& table = entry->m_localLimits;
        const int rows = table.GetRowCount();
        // Elements without windows and unticked ones are left out, so the text can end up empty.
        if (rows == 0 || !entry->m_bChecked)
            continue;
        text += entry->m_strSymbol + QStringLiteral("=(");
        for (int r = 0; r < rows; ++r) {
            QString lo;
            QString hi;
            table.GetCell(r, 0, lo);
            table.GetCell(r, 1, hi);
            text += QLatin1Char('[') + lo + QLatin1Char(';') + hi + QLatin1Char(']');
            // A comma separates the windows of one element and the last one closes the bracket:
            // two windows of Cu give "Cu=([1.00;2.00],[3.00;4.00]); ".
            text += r + 1 < rows ? QStringLiteral(",") : QStringLiteral("); ");
        }
    }
    // The last "; " goes; the closing parenthesis stays.
    return text.size() > 1 ? text.left(text.size() - 2) : QString();
}

// Decimals are filled up but not cut: in angstroms 2040.5 gives "2040.50", while 2040.5497 keeps
// its four.
QString CTarvoDoc::FormatLocalLimit(double value, bool nanometres)
{
    // The typed value keeps its digits: a window of 2040.5497 stored as
    // "2040.55" would miss the line it was made for.
    return DecimalText::WithDecimals(DecimalText::Shortest(value), nanometres ? 3 : 2);
}

QString CTarvoDoc::ConvertLocalLimit(const QString& cell, bool toNanometres)
{
    // The cell is first reduced to its shortest form: "250.000" becomes "250", moving the point
    // right gives "2500", and filling up gives "2500.00". A cell that is not a number is read as
    // 0.
    const QString moved =
        DecimalText::MovePoint(DecimalText::Shortest(cell.trimmed().toDouble()), toNanometres ? -1 : 1);
    return DecimalText::WithDecimals(moved, toNanometres ? 3 : 2);
}
