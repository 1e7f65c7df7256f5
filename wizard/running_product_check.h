#pragma once

// Before an interactive install the product must not be running. Both checks ask the user
// (yes/no) when a marked product window exists; they return true when the user refused, in
// which case the caller ends the process.

// Welcome window: yes posts WM_CLOSE (wParam 1) to the product's main window and its marked
// child; anything else reports the cancel and tells the observers -100.
bool RunningProductRefusedToClose();

// Custom-install window: yes terminates the first process named "vemtar.exe"; anything else
// tells the observers -100 (no report).
bool RunningProductRefusedToTerminate();
