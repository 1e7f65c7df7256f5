#pragma once

// Before a payload file is written below the install directory (job form, code page 936): a
// folder on the way that is a junction or symbolic link is removed as a link, never its
// target's contents, so that the extraction makes it afresh; a link at the file's own path is
// deleted as a link before the file is created. Links above the install directory are the
// user's choice and stay. When a link stays in the way (the system cannot remove it, or does not
// report it as one but the file resolves elsewhere) the file is counted as not written under its
// manifest path and false returned: it is then passed over, so nothing is written through a link.
bool ClearLinksOnTheWay(const char* jobFormDir, const char* payloadPath, const wchar_t* path);
