#pragma once

#include "data/CancelWatch.h"
#include "data/ElementInfo.h"
#include "data/Progress.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class CDaoDatabase;
class IFilterDialogs;

// What the logic of documents and stores needs of the running program: the
// databases, the element table and value ranges of the lines database, the
// user, the busy state, progress and cancelling, and the counts of open filters per
// group. The application object implements it; tests and tools pass a plain
// one (CBasicLinesContext).
class ILinesContext {
public:
    virtual ~ILinesContext() = default;

    // Null while nobody is logged on.
    virtual CDaoDatabase* LinesDatabase() const = 0;
    virtual CDaoDatabase* FiltersDatabase() const = 0;
    // Where the search keeps its temporary tables and opens its result: a
    // local database beside the lines database. The filters database when it
    // is a local file; a scratch file of this computer when the filters are
    // on a server, so that no line of a search travels there.
    virtual CDaoDatabase* ScratchDatabase() const { return FiltersDatabase(); }

    // The 110 element slots in ascending atomic number.
    virtual const ElementSlotTable& Elements() const = 0;
    virtual const LineLimits& Limits() const = 0;
    virtual QString UserName() const = 0;

    // n characters from a-z, A-Z and 0-9.
    virtual QString MakeRandomName(int n) = 0;
    // Gives the user the right to create tables in the filters database (the
    // scratch database is the filters database or needs no right).
    virtual void GrantCreateTables() = 0;

    // Wait cursor and "Processing..." / "Done" in the status bar.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // The wait cursor alone: code > 0 shows it, code < 0 takes one back.
    virtual void DoWaitCursor(int code) = 0;
    // Text of a status-bar pane (0 prompts and progress, 1 user, 2 lines found).
    virtual void SetPaneText(int pane, const QString& text) = 0;
    virtual std::unique_ptr<IProgress> MakeProgress(const QString& caption, int max, int min, int step) = 0;
    // Watches a long operation for the user's Esc while the watch lives; no
    // other input reaches the program meanwhile.
    virtual std::unique_ptr<ICancelWatch> WatchForCancel() = 0;

    // Open filter documents per group ID.
    virtual void AddOpenFilter(int groupId) = 0;
    virtual void ReleaseOpenFilter(int groupId) = 0;
    virtual int GetOpenFilterCount(int groupId) const = 0;

    // The filter documents' dialogs and filter-window services; null where
    // there are no windows.
    virtual IFilterDialogs* FilterDialogs() = 0;
};
