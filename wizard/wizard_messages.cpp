/*
 * Defines the two property names, which must match the text that searching programs use.
 */
#include "wizard/wizard_messages.h"

const wchar_t kWelcomeWindowProperty[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";
const wchar_t kMessageDialogProperty[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";
