/*
 * Looks for the product's marked window, asks the user, and on yes either posts close messages or
 * terminates the process, depending on which check is called. Without such a window nothing is
 * asked and the install goes on. A refusal is announced to the observers before returning true,
 * since the caller then ends the process.
 */
#include "wizard/running_product_check.h"

#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/process_launch.h"
#include "engine/running_product.h"
#include "wizard/CCommonDlg.h"
#include "wizard/progress_observers.h"
#include "wizard/wizard_messages.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr WPARAM kCloseFromInstaller = 1;

bool UserAgreesToStopProduct() {
    CCommonDlg question(kProductRunningQuestion, kMessageYesNo);
    // Any answer other than yes counts as a refusal. GetActiveWindow sees only windows of the
    // calling thread.
    return question.Show(GetActiveWindow()) == kAnswerYes;
}

}  // namespace

bool RunningProductRefusedToClose() {
    const HWND product = FindMarkedWindow(kProductWindowProperty);
    if (!product) return false;
    if (UserAgreesToStopProduct()) {
        // Posting returns at once, so the false below means that the user agreed, not that the
        // product has already closed.
        PostMessageW(product, WM_CLOSE, kCloseFromInstaller, 0);
        const HWND child = FindMarkedChild(kProductWindowProperty, kProductChildWindowProperty);
        if (child) PostMessageW(child, WM_CLOSE, kCloseFromInstaller, 0);
        return false;
    }
    ReportInstallEvent(kBuildSettings.cancelInstallReport);
    NotifyProgressObservers(kProgressCancelled);
    return true;
}

bool RunningProductRefusedToTerminate() {
    if (!FindMarkedWindow(kProductWindowProperty)) return false;
    if (UserAgreesToStopProduct()) {
        // The window marked when the user answered, not the one asked about: it may have closed.
        TerminateWindowProcessNamed(FindMarkedWindow(kProductWindowProperty), kProductProgram.text);
        return false;
    }
    NotifyProgressObservers(kProgressCancelled);
    return true;
}
