/*
 * Builds the five-page property sheet and runs it for one element. ShowElementProperties creates
 * the sheet, LoadElement reads the record, fills the pages and runs the sheet modally, and the
 * caller learns only whether a row was found. Pages are filled before the modal run, since that
 * call returns only when the sheet has closed.
 */
#include "properties/ElementProperties.h"

#include "DaoException.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "properties/ElementPropertyRecord.h"
#include "properties/PropertiesAtomic.h"
#include "properties/PropertiesGeneral.h"
#include "properties/PropertiesHistory.h"
#include "properties/PropertiesLiteratura.h"
#include "properties/PropertiesPhisical.h"
#include "resources/ResourceIds.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CElementProperties::CElementProperties(const QString& caption, QWidget* parent, int startPage)
    : QDialog(parent), m_nStartPage(startPage)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);

    m_pTabs = new QTabWidget(this);
    m_pGeneral = new CPropertiesGeneral(m_pTabs);
    m_pPhisical = new CPropertiesPhisical(m_pTabs);
    m_pAtomic = new CPropertiesAtomic(m_pTabs);
    m_pHistory = new CPropertiesHistory(m_pTabs);
    m_pLiteratura = new CPropertiesLiteratura(m_pTabs);
    // Tabs are added in the order of the Page enum, because startPage is used directly as a tab
    // index: 2 brings Atomic to the front.
    m_pTabs->addTab(m_pGeneral, m_pGeneral->Caption());
    m_pTabs->addTab(m_pPhisical, m_pPhisical->Caption());
    m_pTabs->addTab(m_pAtomic, m_pAtomic->Caption());
    m_pTabs->addTab(m_pHistory, m_pHistory->Caption());
    m_pTabs->addTab(m_pLiteratura, m_pLiteratura->Caption());
    // A page number outside 0..4 is ignored and the first tab stays in front.
    if (startPage >= 0 && startPage < kPageCount)
        m_pTabs->setCurrentIndex(startPage);

    // OK is the only button: the sheet shows values and keeps nothing.
    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(LoadResString(IDS_OK), QDialogButtonBox::AcceptRole);
    m_pOk->setObjectName(QString::number(IDOK));
    m_pOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);

    // Popups for the controls of every page; F1 opens the topic of the page in front.
    InstallDialogHelp(*this, m_pGeneral->objectName().toUInt());
    // This has to follow InstallDialogHelp, whose F1 action is looked up here by its shortcut.
    const QList<QAction*> actions = this->actions();
    for (QAction* action : actions) {
        if (action->shortcut() != QKeySequence(QKeySequence::HelpContents))
            continue;
        // The action's present connections go first, or one press of F1 would run the old handler
        // as well as the new one.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            // The page is looked up at the time of the press, not now; its objectName holds its
            // dialog number, which is added to the base to give the topic.
            ShowHelp(HID_BASE_RESOURCE + m_pTabs->currentWidget()->objectName().toUInt(), HELP_CONTEXT);
        });
    }
}

CElementProperties::~CElementProperties() = default;

bool CElementProperties::LoadElement(CDaoDatabase* db, int z)
{
    CElementPropertyRecord record;
    // With no row nothing has been filled or shown yet, so the caller can report it instead.
    if (!record.Load(db, z))
        return false;
    m_pGeneral->SetValues(record);
    m_pPhisical->SetValues(record);
    m_pAtomic->SetValues(record);
    // The text pages have no field controls to match against the field list, so their texts are
    // passed by property index.
    m_pHistory->SetText(record.Value(kPropHistory));
    m_pLiteratura->SetText(record.Value(kPropLiterature));
    setWindowTitle(record.Title());
    RunModal(*this);
    return true;
}

void ShowElementProperties(QWidget* parent, int page, int z, const QString& name, CDaoDatabase* db)
{
    // The caption can be empty here because LoadElement sets the title before the sheet is shown.
    CElementProperties sheet(QString(), parent, page);
    bool found = false;
    try {
        found = sheet.LoadElement(db, z);
    } catch (const CDaoException& e) {
        TarvoMessageBox(e.GetDescription(), QString(), MB_ICONEXCLAMATION, parent);
        // Returning here keeps a database error from also being reported as a missing element.
        return;
    }
    if (!found)
        TarvoMessageBox(LoadResString(IDS_NO_ELEMENT_INFO).replace(QLatin1String("%s"), name), QString(),
                        MB_ICONEXCLAMATION, parent);
}
