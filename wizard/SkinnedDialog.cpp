#include "wizard/SkinnedDialog.h"

#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"

bool SkinnedDialog::ProcessSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<SkinnedDialog>;
    static const winui::MessageEntry<SkinnedDialog> kMap[] = {
        Entries::Mouse<WM_LBUTTONDOWN, &SkinnedDialog::OnLButtonDown>(),
        Entries::EraseBkgnd<&SkinnedDialog::OnEraseBkgnd>(),
        // The object id and flags go to the accessibility library as they came.
        {WM_GETOBJECT, &SkinnedDialog::OnGetObject},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

INT_PTR SkinnedDialog::ShowModal(HWND owner, UINT templateId) {
    owner_ = owner;
    return DoModal(owner, templateId);
}

void SkinnedDialog::SetUpSmallDialog() {
    const HWND dialog = Hwnd();
    skin::SetWindowSize(dialog, 300, 150);
    winui::CenterWindow(dialog, owner_);
    skin::ApplyRegion(dialog, skin::DialogRegionPoints());
}

bool SkinnedDialog::OnEraseBkgnd(HDC dc) {
    ground_.CopyTo(dc);
    return true;
}

// The press is left to the system, which then moves the window as if its caption was grabbed.
bool SkinnedDialog::OnLButtonDown(UINT, POINT at) {
    if (drag_ == Drag::kByGround) skin::BeginDrag(Hwnd(), at);
    return false;
}

LRESULT SkinnedDialog::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT answer = skin::AnswerWindowGetObject(Hwnd(), wParam, lParam, Accessible());
    handled = answer != 0;
    return answer;
}
