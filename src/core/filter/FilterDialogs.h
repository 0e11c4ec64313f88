#pragma once

#include "groups/GroupItemData.h"

#include <QString>
#include <QStringList>

class CDocument;

// The group a new filter is made from, as the Filter Creation dialog gives it.
struct FilterCreationChoice {
    int m_nGroupID = 0;
    QString m_strGroupName;
    GroupState m_groupState{};
    bool m_bInclusive = true;
};

// The stored filter the Open Filter dialog chose.
struct OpenFilterChoice {
    int m_nGroupID = 0;
    QString m_strGroupName;
    GroupState m_groupState{};
    QString m_strFilterName;
};

// What a filter document asks of the window layer: its three dialogs and the
// main window's services for filter windows. The application gives the real
// one through its context; tests give a scripted one.
class IFilterDialogs {
public:
    virtual ~IFilterDialogs() = default;

    // Filter Creation (171); false when it was cancelled.
    virtual bool RunFilterCreation(FilterCreationChoice& choice) = 0;
    // Open Filter (181), where filters can also be deleted; false unless a
    // filter was chosen to open.
    virtual bool RunOpenFilter(OpenFilterChoice& choice) = 0;
    // Filter Saving (180) with the proposed name; on true, name is the name
    // typed, without blanks at its ends.
    virtual bool RunFilterSaving(QString& name) = 0;

    // Makes the filter window whose document has exactly this title the
    // active one, restored when minimised; the windows of the asking document
    // are passed over. False when there is none.
    virtual bool ActivateFilterWindow(const QString& title, const CDocument* asking) = 0;

    // Asks the report window of the filter, when it has one, to close (with
    // the report's save question); false when it stays open.
    virtual bool CloseReportWindow(const CDocument& filter) = 0;
};
