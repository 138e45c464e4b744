// tvx compile IN.RVLM OUT.bin: compiles the project into its download package (the whole
// image for a first-generation panel) and prints nodes, fonts, the firmware it requires and
// the storage estimate.
// tvx set IN.RVLM OUT.RVLM --screen N [--control ID] NAME=VALUE...: sets attributes of a
// page or of one of its controls through their change handlers, prints every attribute that
// changed (passwords masked) and saves the result.
#pragma once

#include <cstddef>
#include <string>

#include "tools/tvx/ProjectFileTool.h"

class CDeviceBase;

// The project's download package as the editor compiles it; its size, 0 when the compile
// failed (reported on stderr).
int CompileProject(CProject& project, Bytes& package);

// The editor's words for a package larger than the panel model's flash takes (on one
// line), as its download refuses it; empty when the package fits or the model has no limit
// (the first-generation panel).
std::string PackageTooLargeText(CDeviceBase* device, std::size_t size);

// tvx dump-package [--records] PACKAGE.bin: the system block, the screen table with each block's
// checksum checked, every screen block unpacked and the font table; exit 0 when whole.
int RunPackageDump(int argc, char** argv);
int RunProjectCompile(int argc, char** argv);
int RunProjectSet(int argc, char** argv);
