#pragma once

#include "resources/ResourceIds.h"

#include <QDialog>
#include <QString>
#include <QVector>

class CGroupTreeCtrl;
class ILinesContext;
class CPeriodicTableCtrl;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
struct GroupNode;

// "Groups of Elements" (dialog 137): the user's group tree, the elements of
// the selected group as names and on the periodic table; creating, renaming
// and deleting groups, picking elements, the element property sheet.
class CGroupsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_GROUPS;
    static constexpr int IDC_TREE = IDC_GROUP_TREE;
    static constexpr int IDC_ELEMENTS = IDC_GROUP_ELEMENTS;
    static constexpr int IDC_NEWGROUP = IDC_NEW_GROUP;
    static constexpr int IDC_DELETE = IDC_DELETE_GROUP;
    static constexpr int IDC_RENAME = IDC_RENAME_GROUP;
    static constexpr int IDC_APPLY = IDC_APPLY_GROUPS;
    static constexpr int IDC_TABLE = IDC_PERIODIC_TABLE;

    // The groups of the context's user, over its databases and element table.
    explicit CGroupsDlg(ILinesContext& context, QWidget* parent = nullptr);
    ~CGroupsDlg() override;

    // Creates the table, loads the tree and fills the elements text; runs
    // once, when the dialog is first shown.
    bool OnInitDialog();
    void DoDataExchange(bool saveAndValidate);

    void OnNewGroup();
    void OnRename();
    void OnDelete();
    void OnApply();
    void OnOK();
    void OnCancel();
    // Commands 32847..32851 of the element menu.
    void OnElementProperties(unsigned command);
    void FillElementsText();

    // Message 0x66: returns whether the click was taken.
    bool OnElementClicks(const QVector<short>& elementSlots);
    // Message 0x6f.
    void OnElementMenu(int slot, QPoint globalPos);

    CGroupTreeCtrl* Tree() const { return m_pTree; }
    CPeriodicTableCtrl* Table() const { return m_pTable; }
    QMenu* ElementMenu() const { return m_pElementMenu; }
    QPushButton* Button(int id) const;
    bool IsModified() const { return m_bModified; }
    const QString& ElementsText() const { return m_strElements; }
    int MenuElement() const { return m_nMenuElement; }

    void done(int result) override;
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

signals:
    // The changes were saved (Apply, or OK with changes): open filters
    // should follow their groups.
    void groupsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSelChanged(GroupNode* item);
    void OnTreeKeyDown(int key);
    void OnEndLabelEdit(GroupNode* item, const QString& text);
    void SetChangedByEdit();
    void DeleteSelected(GroupNode* item);

    ILinesContext& m_context;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pRename = nullptr;
    QPlainTextEdit* m_pElements = nullptr;
    QPushButton* m_pNewGroup = nullptr;
    QPushButton* m_pDelete = nullptr;
    CGroupTreeCtrl* m_pTree = nullptr;
    QString m_strElements;
    int m_nMenuElement = -1;
    CPeriodicTableCtrl* m_pTable = nullptr;
    bool m_bModified = false;

    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
    QMenu* m_pElementMenu = nullptr;
    bool m_bInitialized = false;
    bool m_bClosed = false;
};
