#pragma once

#include <QDialog>
#include <QString>

class CDaoDatabase;
class QTabWidget;
class QPushButton;
class CPropertiesGeneral;
class CPropertiesPhisical;
class CPropertiesAtomic;
class CPropertiesHistory;
class CPropertiesLiteratura;

// Shows the stored properties of one element on five pages (modal). Only
// displays: nothing typed into it is kept.
class CElementProperties : public QDialog {
    Q_OBJECT
public:
    enum Page { PageGeneral = 0, PagePhysical = 1, PageAtomic = 2, PageHistory = 3, PageLiterature = 4 };
    static constexpr int kPageCount = 5;

    CElementProperties(const QString& caption, QWidget* parent = nullptr, int startPage = 0);
    ~CElementProperties() override;

    // Reads the element's row of PropertyEn; when there is one, sets the
    // title and runs the sheet modally. Returns whether a row was found.
    // A database error propagates as CDaoException, with no sheet shown.
    bool LoadElement(CDaoDatabase* db, int z);

    QTabWidget* Tabs() const { return m_pTabs; }
    QPushButton* OkButton() const { return m_pOk; }
    CPropertiesGeneral* General() const { return m_pGeneral; }
    CPropertiesPhisical* Physical() const { return m_pPhisical; }
    CPropertiesAtomic* Atomic() const { return m_pAtomic; }
    CPropertiesHistory* History() const { return m_pHistory; }
    CPropertiesLiteratura* Literature() const { return m_pLiteratura; }

private:
    QTabWidget* m_pTabs = nullptr;
    QPushButton* m_pOk = nullptr;
    CPropertiesGeneral* m_pGeneral = nullptr;
    CPropertiesPhisical* m_pPhisical = nullptr;
    CPropertiesAtomic* m_pAtomic = nullptr;
    CPropertiesHistory* m_pHistory = nullptr;
    CPropertiesLiteratura* m_pLiteratura = nullptr;
    int m_nStartPage = 0;
};

// Opens the sheet of element z (atomic number) on the given page (0..4) over
// the lines database db. Shows message 61301 naming the element when the
// database has no row for it.
void ShowElementProperties(QWidget* parent, int page, int z, const QString& name, CDaoDatabase* db);
