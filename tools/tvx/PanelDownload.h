// tvx download --tcp HOST:PORT FILE | --serial DEVICE [--baud 115200] FILE: downloads a package
// (or a project, compiled first, whose panel model is then checked) to a panel of the 2020
// generation as the editor's download window does, printing "progress STEP/TOTAL" per report
// and "result CODE" on stderr. Exit 0 after a confirmed finish, 1 for a failed download, 2 for
// a wrong command line or a file that gives no package, 130 when stopped by SIGINT or SIGTERM.
#pragma once

int RunDownload(int argc, char** argv);
