#pragma once
// Modal dialogs of the class library and of the platform (CAdUiDialog,
// CAcUiDialog), with data exchange; headless, driven by the input queue.
#include <memory>

#include "ui/controls.h"

// The platform asks its dialogs whether they keep the focus.
#define WM_ACAD_KEEPFOCUS 0x7101u

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    // Refuses the exchange: the dialog stays open.
    [[noreturn]] void Fail();
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds CONTROL to the dialog's control ID.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// An integer in edit ID: written as "%d", read back as an integer or refused.
void DDX_Text(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
public:
    static const CRuntimeClass classCDialog;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDialog; }

    // Runs the dialog from the template of the current resource handle;
    // IDOK, IDCANCEL, the value given to EndDialog, or -1 without a template.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result);
    void GotoDlgCtrl(CWnd* control);
    UINT templateId() const { return templateId_; }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

private:
    UINT templateId_;
    std::unique_ptr<cadhost::DialogRun> run_;
    friend class cadhost::DialogRun;
    friend class CWnd;
    friend void DDX_Control(CDataExchange*, int, CWnd&);
    friend void DDX_Text(CDataExchange*, int, int&);
};

class CAdUiBaseDialog : public CDialog {
    DECLARE_DYNAMIC(CAdUiBaseDialog)
public:
    explicit CAdUiBaseDialog(UINT templateId, CWnd* parent = nullptr, HINSTANCE resources = nullptr)
        : CDialog(templateId, parent) {}
};

class CAdUiDialog : public CAdUiBaseDialog {
    DECLARE_DYNAMIC(CAdUiDialog)
public:
    using CAdUiBaseDialog::CAdUiBaseDialog;
};

class CAcUiDialog : public CAdUiDialog {
    DECLARE_DYNAMIC(CAcUiDialog)
public:
    using CAdUiDialog::CAdUiDialog;
};

// The platform's main window, parent of the plug-ins' dialogs.
CWnd* AcUiMainWindow();
