#pragma once

// True when the vendor root key can be opened for reading: the product was installed before.
bool VendorRootKeyExists();

// Runs the repeat-install reports when the vendor key exists, else the first-install reports,
// each waited for at most three seconds. Entries that cannot be composed are passed over.
void RunInstallReports(const char* jobFormDir);
