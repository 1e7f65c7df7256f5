// Dialogs of our own classes on resource or in-memory templates, modal or modeless. The class's
// message map sees every message of the dialog from its first one on.
#pragma once

#include <windows.h>

#include "base/handles.h"
#include "winui/MessageLoop.h"

namespace winui {

class DialogImpl : NonCopyable, public MessageFilter {
public:
    DialogImpl() = default;
    // Destroys a modeless dialog that still exists.
    virtual ~DialogImpl();

    INT_PTR DoModal(HWND owner, UINT templateId, LPARAM initParam = 0);
    INT_PTR DoModal(HWND owner, const DLGTEMPLATE* dialogTemplate, LPARAM initParam = 0);
    HWND Create(HWND owner, UINT templateId, LPARAM initParam = 0);
    HWND Create(HWND owner, const DLGTEMPLATE* dialogTemplate, LPARAM initParam = 0);
    // Ends a modal dialog with `result`; destroys a modeless one.
    bool EndDialog(INT_PTR result);

    HWND Hwnd() const { return hwnd_; }
    bool IsModal() const { return modal_; }

    // Keyboard navigation for a modeless dialog, when its thread's loop lists it as a filter.
    bool PreTranslateMessage(MSG* message) override;

protected:
    // True when the class's map handled the message; `result` is then the answer.
    virtual bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    virtual void OnFinalMessage() {}

private:
    void BeginCreation(bool modal);
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    bool modal_ = false;
};

}  // namespace winui
