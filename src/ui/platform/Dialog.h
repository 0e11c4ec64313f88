#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QPushButton;

// A dialog by resource number: OnInitDialog runs once, when the dialog is
// first shown (or when EnsureInitialized is called); OK and Cancel go
// through OnOK and OnCancel; Escape and the close button mean Cancel.
// Controls are found by their numbers (objectName).
class CDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDialog(unsigned resourceId, QWidget* parent = nullptr);

    unsigned GetResourceId() const { return m_nResourceId; }
    bool IsInitialized() const { return m_bInitialized; }
    // Runs OnInitDialog unless it ran.
    void EnsureInitialized();

    QWidget* GetDlgItem(int id) const;
    // The width the title bar needs to show the whole caption.
    int TitleWidth() const;
    template <class T> T* Control(int id) const { return findChild<T*>(QString::number(id)); }

    virtual void OnOK();
    virtual void OnCancel();
    void reject() override;

protected:
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;
    // An OK button (ID 1) and a Cancel button (ID 2, omitted when cancelText
    // is empty), wired to OnOK and OnCancel.
    QDialogButtonBox* MakeButtons(const QString& okText, const QString& cancelText);

private:
    unsigned m_nResourceId;
    bool m_bInitialized = false;
};
