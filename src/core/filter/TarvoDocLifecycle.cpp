// A filter's life: made from a group, opened, saved, closed; its title and
// the commands its document answers.
#include "filter/TarvoDoc.h"

#include "data/LinesContext.h"
#include "filter/FilterDialogs.h"
#include "filter/ResultModel.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/View.h"
#include "resources/ResourceIds.h"

#include <QDir>

// Takes a filter document through its life. Creating and opening both start from a dialog that
// supplies the group; the elements are then filled, the title is set and the filter is entered in
// the context's count for that group, which closing gives back. The title doubles as the store of
// the filter's name: saving reads the name back from the text before the bracket. m_bNewFilter
// decides whether a save asks for a name or writes to the existing row.
IFilterDialogs* CTarvoDoc::Dialogs() const
{
    return m_context.FilterDialogs();
}

void CTarvoDoc::BuildCommandMap()
{
    OnCommand(ID_FILTER_APPLY, [this] { ApplyFilter(); });
    OnCommand(ID_FILE_SAVE, [this] { SaveFilter(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { SaveFilterAs(); });
    OnCommand(ID_FILTER_COLUMNS, [this] {
        if (IResultTableView* table = ResultTable())
            table->ShowColumnsDialog();
    });
    OnUpdateCommandUI(ID_FILTER_COLUMNS, [this](CCmdUI& ui) { ui.Enable(m_pResultModel->IsTableEnabled()); });
}

// Left empty because a filter is a database row, not a file; opening and saving ignore their path
// arguments too.
void CTarvoDoc::SetPathName(const QString&) {}

void CTarvoDoc::CountOpenFilter()
{
    // Counts once per document, and not at all for group 0. The counted group is kept apart from
    // m_nGroupID, so that the release goes to the group that was counted.
    if (m_bCountedOpen || m_nGroupID == 0)
        return;
    m_context.AddOpenFilter(m_nGroupID);
    m_nCountedGroup = m_nGroupID;
    m_bCountedOpen = true;
}

void CTarvoDoc::ReleaseOpenFilterCount()
{
    if (!m_bCountedOpen)
        return;
    m_bCountedOpen = false;
    m_context.ReleaseOpenFilter(m_nCountedGroup);
}

bool CTarvoDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    IFilterDialogs* dialogs = Dialogs();
    FilterCreationChoice choice;
    if (!dialogs || !dialogs->RunFilterCreation(choice))
        return false;

    m_bNewFilter = true;
    m_bInclusive = choice.m_bInclusive;
    EnableLocalView();
    QString name;
    // The empty name makes SetFilterTitle derive one from the present title. m_bInclusive must be
    // set by now, as the bracket text depends on it.
    SetFilterTitle(name, choice.m_strGroupName);
    m_nGroupID = choice.m_nGroupID;
    SetModifiedFlag(true);
    const bool loaded = LoadElementsFromGroup(choice.m_groupState);

    m_criteria.m_bByWavelengths = true;
    m_criteria.m_bLinesExtension = false;
    m_criteria.m_bOverlapping = true;
    m_criteria.m_bNanometres = false;
    // The clauses and the graph go by the m_bResult flags, not the form's choice; ApplyFilter
    // copies them again at each search.
    m_bResultByWavelengths = m_criteria.m_bByWavelengths;
    m_bResultNanometres = m_criteria.m_bNanometres;
    CountOpenFilter();
    return loaded;
}

bool CTarvoDoc::OnOpenDocument(const QString&)
{
    m_bNewFilter = false;
    IFilterDialogs* dialogs = Dialogs();
    OpenFilterChoice choice;
    if (!dialogs || !dialogs->RunOpenFilter(choice))
        return false;

    m_nGroupID = choice.m_nGroupID;
    if (!LoadFilter(choice.m_strFilterName, m_nGroupID))
        return false;
    QString name = choice.m_strFilterName;
    // Comes after LoadFilter, which restores the m_bInclusive that the bracket shows, and before
    // the window lookup below, which goes by title.
    SetFilterTitle(name, choice.m_strGroupName);
    CountOpenFilter();
    // A filter is open in one window at most: the one that has it comes to
    // the front instead.
    if (dialogs->ActivateFilterWindow(GetTitle(), this))
        return false;

    SyncWithGroup();
    EnableLocalView();
    m_bResultByWavelengths = m_criteria.m_bByWavelengths;
    m_bResultNanometres = m_criteria.m_bNanometres;
    SetModifiedFlag(false);
    return true;
}

bool CTarvoDoc::OnSaveDocument(const QString&)
{
    bool saved = false;
    if (m_bNewFilter) {
        QString name = FilterNameFromTitle();
        IFilterDialogs* dialogs = Dialogs();
        if (dialogs && dialogs->RunFilterSaving(name)) {
            saved = StoreFilter(name);
            // The empty group name keeps the bracket already in the title and exchanges only the
            // name before it.
            if (saved)
                SetFilterTitle(name, QString());
        }
    } else {
        QString name;
        saved = StoreFilter(name);
    }
    // A failed or cancelled save leaves the document marked as modified. The reload below must
    // come later, as a successful one clears that mark.
    SetModifiedFlag(!saved);
    if (m_bReloadWanted) {
        m_bReloadWanted = false;
        ReloadFilter();
    }
    return saved;
}

bool CTarvoDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (AfxMessageBox(FormatResString(IDS_ASK_TO_SAVE, GetTitle()), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // A failed save counts like Cancel: the result is false and the changes are not given up.
        return OnSaveDocument(QString());
    case IDNO:
        return true;
    default:
        return false;
    }
}

void CTarvoDoc::OnCloseDocument()
{
    if (IsClosing())
        return;
    // The count and the result are released before the base class closes the document; no member
    // is used after that call.
    ReleaseOpenFilterCount();
    ReleaseResult();
    CDocument::OnCloseDocument();
}

bool CTarvoDoc::CanCloseFrame(IDocFrame* frame)
{
    if (IFilterDialogs* dialogs = Dialogs(); dialogs && !dialogs->CloseReportWindow(*this))
        return false;
    return CDocument::CanCloseFrame(frame);
}

bool CTarvoDoc::SaveFilter()
{
    return OnSaveDocument(QString());
}

bool CTarvoDoc::SaveFilterAs()
{
    const bool wasNew = m_bNewFilter;
    // Posing as new makes OnSaveDocument ask for a name and StoreFilter write a new row. Success
    // clears the flag there; after a failure the former value returns, so a stored filter does not
    // turn into an unsaved one.
    m_bNewFilter = true;
    const bool saved = OnSaveDocument(QString());
    if (!saved)
        m_bNewFilter = wasNew;
    return saved;
}

void CTarvoDoc::SetFilterTitle(QString& name, const QString& groupName)
{
    // With name "Iron" and group "Steel" the title becomes "Iron [Steel - kind]", the kind being
    // the inclusive or exclusive text. An empty name is filled in for the caller too, as it is
    // passed by reference.
    QString bracket;
    if (!groupName.isEmpty()) {
        m_strGroupName = groupName;
        bracket = QStringLiteral("[") + groupName + QStringLiteral(" - ") +
                  LoadResString(m_bInclusive ? IDS_INCLUSIVE : IDS_EXCLUSIVE) + QStringLiteral("]");
        if (name.isEmpty()) {
            name = GetTitle();
            name.replace(LoadResString(IDS_PRODUCT_NAME), LoadResString(IDS_FILTER));
            if (name.isEmpty())
                name = LoadResString(IDS_FILTER);
        }
    } else {
        const int at = GetTitle().indexOf(QLatin1Char('['));
        if (at >= 0)
            bracket = GetTitle().mid(at);
    }
    SetTitle(name + QLatin1Char(' ') + bracket);
}

QString CTarvoDoc::FilterNameFromTitle() const
{
    // Cuts at the first '[' and strips the blanks before it: "Iron [Steel - kind]" gives "Iron".
    QString name = GetTitle();
    const int at = name.indexOf(QLatin1Char('['));
    if (at >= 0)
        name.truncate(at);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

void CTarvoDoc::EnableLocalView()
{
    if (ILocalLimitsView* local = LocalLimits())
        local->EnableLocalLimits(m_bInclusive);
}
