// tvx compile-errors IN.RVLM --png OUT.png: runs the project check and renders the compile
// error dialog as the editor shows it; each entry is also printed as "location: message".
#pragma once

class CProject;

// Runs the project check and prints its entries, one "location: message" a line on stdout;
// returns how many there are.
int PrintCompileErrors(CProject& project);
int RunCompileErrors(int argc, char** argv);
