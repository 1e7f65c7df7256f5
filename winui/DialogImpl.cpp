/*
 * Ties C++ dialog objects to Win32 dialogs through one shared dialog procedure. DoModal and Create
 * leave the object in t_creating before they call the system; the first message to reach
 * DialogProc moves it into the window's DWLP_USER slot, where later messages find it. Messages
 * then go to the class's ProcessWindowMessage, and the answer is put into the form a dialog
 * procedure must return. WM_NCDESTROY undoes the tie, after which the object can open another
 * dialog.
 */
#include "winui/DialogImpl.h"

#include "winui/Module.h"
#include "winui/ThreadPointer.h"

namespace winui {

namespace {

const ThreadPointer<DialogImpl> t_creating;

// Messages whose answer a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_COMPAREITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

}  // namespace

DialogImpl::~DialogImpl() {
    if (!hwnd_ || modal_) return;
    // The derived part is gone: the dialog's last messages get the default handling.
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    // With the slot at 0, DialogProc finds no object and returns FALSE, so neither the pure
    // virtual ProcessWindowMessage nor OnFinalMessage is called from here.
    DestroyWindow(hwnd_);
}

void DialogImpl::BeginCreation(bool modal) {
    modal_ = modal;
    t_creating.Set(this);
}

INT_PTR DialogImpl::DoModal(HWND owner, UINT templateId, LPARAM initParam) {
    // One object serves one window at a time; -1 is also what DialogBoxParamW returns on failure.
    if (hwnd_) return -1;
    BeginCreation(true);
    const INT_PTR result = DialogBoxParamW(Module::Instance(), MAKEINTRESOURCEW(templateId), owner,
                                           &DialogImpl::DialogProc, initParam);
    // DialogProc has normally emptied this already. If creation failed before any message arrived,
    // a leftover pointer would tie the thread's next dialog to this object.
    t_creating.Set(nullptr);
    return result;
}

INT_PTR DialogImpl::DoModal(HWND owner, const DLGTEMPLATE* dialogTemplate, LPARAM initParam) {
    if (hwnd_) return -1;
    BeginCreation(true);
    const INT_PTR result =
        DialogBoxIndirectParamW(Module::Instance(), dialogTemplate, owner, &DialogImpl::DialogProc, initParam);
    t_creating.Set(nullptr);
    return result;
}

HWND DialogImpl::Create(HWND owner, UINT templateId, LPARAM initParam) {
    if (hwnd_) return nullptr;
    BeginCreation(false);
    const HWND window = CreateDialogParamW(Module::Instance(), MAKEINTRESOURCEW(templateId), owner,
                                           &DialogImpl::DialogProc, initParam);
    t_creating.Set(nullptr);
    return window;
}

HWND DialogImpl::Create(HWND owner, const DLGTEMPLATE* dialogTemplate, LPARAM initParam) {
    if (hwnd_) return nullptr;
    BeginCreation(false);
    const HWND window =
        CreateDialogIndirectParamW(Module::Instance(), dialogTemplate, owner, &DialogImpl::DialogProc, initParam);
    t_creating.Set(nullptr);
    return window;
}

// For a modal dialog `result` becomes DoModal's return value; for a modeless one it is unused.
bool DialogImpl::EndDialog(INT_PTR result) {
    if (!hwnd_) return false;
    if (modal_) return ::EndDialog(hwnd_, result) != FALSE;
    return DestroyWindow(hwnd_) != FALSE;
}

bool DialogImpl::PreTranslateMessage(MSG* message) {
    // A modal dialog is excluded because the system's own modal loop already handles its keyboard
    // navigation.
    return hwnd_ && !modal_ && IsDialogMessageW(hwnd_, message);
}

INT_PTR CALLBACK DialogImpl::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DialogImpl*>(GetWindowLongPtrW(window, DWLP_USER));
    DialogImpl* const creating = self ? nullptr : t_creating.Get();
    if (creating) {
        self = creating;
        // Emptied before the message is handled, so a handler may create another dialog. Waiting
        // for WM_INITDIALOG would be too late, since messages such as WM_SETFONT can come earlier.
        t_creating.Set(nullptr);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return FALSE;
    LRESULT result = 0;
    const bool handled = self->ProcessWindowMessage(message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        // The tie is cut first, and nothing below touches self, so an override may delete the
        // object.
        self->OnFinalMessage();
    }
    if (!handled) return FALSE;
    if (AnswersDirectly(message)) return static_cast<INT_PTR>(result);
    // Stored only after the handler has run, because messages nested inside it may write the same
    // slot.
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace winui
