// The editor: tavolex [FILE] [--do NAME[=PATH]]... [--quit] [--places FILE]
//             tavolex --shell-open FILE | --register-file-types | --help
#include "editor/EditorRun.h"

int main(int argc, char** argv) { return EditorMain(argc, argv); }
