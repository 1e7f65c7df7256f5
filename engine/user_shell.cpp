/*
 * Starts a file either directly from this process or through the desktop shell's process, so that
 * it runs with the shell's rights instead of this one's. The elevation facts choose the route; the
 * shell route walks COM interfaces from the desktop window to the shell's application object and
 * passes it the arguments as automation strings.
 */
#include "engine/user_shell.h"

#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "base/handles.h"
#include "engine/elevation.h"

namespace {

struct FreeString {
    void operator()(BSTR text) const { SysFreeString(text); }
};
using ScopedBstr = Owned<BSTR, FreeString>;

// A VARIANT holding a string, or empty for a null text; the string belongs to its owner.
class TextVariant : NonCopyable {
public:
    // A null text stays VT_EMPTY, which the shell takes as an argument left out.
    explicit TextVariant(const wchar_t* text) : text_(text ? SysAllocString(text) : nullptr) {
        VariantInit(&value_);
        if (text_) {
            value_.vt = VT_BSTR;
            value_.bstrVal = text_.Get();
        }
    }
    // Tells a failed allocation from a text that was null to begin with; only the first is an
    // error.
    bool Failed(const wchar_t* text) const { return text && !text_; }
    const VARIANT& Get() const { return value_; }

private:
    // value_ only borrows this string, so VariantClear must not be called on it: the string would
    // be freed twice.
    ScopedBstr text_;
    VARIANT value_;
};

// The desktop's shell object, in the shell's own process: the documented way from the desktop
// window of the shell windows to its folder view's application object.
bool FindDesktopShell(ComPtr<IShellDispatch2>& shell) {
    ComPtr<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.ReceiveAny())))
        return false;
    VARIANT location;
    VariantInit(&location);
    VARIANT root;
    VariantInit(&root);
    long desktopWindow = 0;
    ComPtr<IDispatch> desktop;
    // Compared with S_OK because S_FALSE, returned when no window is found, would pass SUCCEEDED.
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH, desktop.Receive()) !=
            S_OK ||
        !desktop)
        return false;
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    // Each step uses the interface obtained by the one before; && stops at the first failure, so
    // no null pointer is called.
    return SUCCEEDED(desktop->QueryInterface(IID_IServiceProvider, services.ReceiveAny())) &&
           SUCCEEDED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.ReceiveAny())) &&
           SUCCEEDED(browser->QueryActiveShellView(view.Receive())) &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.ReceiveAny())) &&
           SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, folderView.ReceiveAny())) &&
           SUCCEEDED(folderView->get_Application(application.Receive())) &&
           SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, shell.ReceiveAny()));
}

}  // namespace

bool UserShellStartsForUs() { return StartsThroughUserShell(CurrentElevationFacts()); }

bool ShellExecuteThroughUserShell(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                                  const wchar_t* directory, int show) {
    // Declared before the interface pointers, so it is destroyed after they are released.
    const ScopedComInit com;
    ComPtr<IShellDispatch2> shell;
    if (!FindDesktopShell(shell)) return false;
    const ScopedBstr fileText(SysAllocString(file));
    const TextVariant arguments(parameters);
    const TextVariant folder(directory);
    const TextVariant operation(verb);
    if (!fileText || arguments.Failed(parameters) || folder.Failed(directory) || operation.Failed(verb)) return false;
    // A VT_I4 value owns nothing and needs no clearing.
    VARIANT showValue;
    VariantInit(&showValue);
    showValue.vt = VT_I4;
    showValue.lVal = show;
    return SUCCEEDED(shell->ShellExecute(fileText.Get(), arguments.Get(), folder.Get(), operation.Get(), showValue));
}

void ShellExecuteForUser(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                         const wchar_t* directory, int show) {
    // The result is dropped: when the shell route fails nothing is started, and there is no fall
    // back to a direct start with this process's rights.
    if (UserShellStartsForUs()) {
        ShellExecuteThroughUserShell(verb, file, parameters, directory, show);
        return;
    }
    ShellExecuteW(nullptr, verb, file, parameters, directory, show);
}
