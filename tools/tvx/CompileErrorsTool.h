// tvx compile-errors IN.RVLM --png OUT.png: runs the project check and renders the compile
// error dialog as the editor shows it; each entry is also printed as "location: message".
#pragma once

class CProject;

// Runs the project check and prints its entries, one "location: message" a line on stderr;
// answers whether the check passed (a failed check may hold no entry).
bool CheckAndPrintErrors(CProject& project);
int RunCompileErrors(int argc, char** argv);
