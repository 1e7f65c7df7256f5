#pragma once

// With VEMTAR_SAMPLE_INSPECT naming a folder, records what this program finds when it starts,
// for tests of the step that ran it:
//   "<own file name>.log"   a copy of the install log (C:\Windows\install.log) as it stands, or
//                           no file when there is no log;
//   "<own file name>.busy"  every file in the program's own folder or below it (its own file
//                           aside) that another program holds open, one relative path a line
//                           with '/' separators; empty when there is none.
void InspectOnStart();
