#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class QLabel;

// "About Tarvolin" (dialog 100): the program's version, the versions of
// both databases (in the system) and the operating system.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_ABOUTBOX;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "%s  [ %i.%.2i ]" over a system's name and version.
    static QString FormatSystemText(const QString& name, int major, int minor);
    // The Version of the first row of the About table, or a null text when
    // the table has no row; a database error is raised.
    static QString ReadDatabaseVersion(class CDaoDatabase* db);

protected:
    bool OnInitDialog() override;

private:
    QLabel* m_pProgram;
    QLabel* m_pLinesVersion;
    QLabel* m_pFiltersVersion;
    QLabel* m_pSystem;
};
