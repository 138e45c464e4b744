// tvx export --exe|--product|--runtime|--bin|--upt [--password TEXT] FILE OUT: writes one of
// the export files. FILE is a project (.RVLM, compiled first, except for --runtime, which
// packages the project itself) or a compiled package; the executables are copies of tvx.
// Exit 0 when the whole file was written, 1 when the export or the compile failed, 2 for a
// wrong command line or an unreadable FILE.
//
// tvx pkginfo FILE: reads an export back: kind, model, size, name, production flag, package
// CRC and language of an exported executable; size and CRC of the unscrambled BIN file; the
// checked header of a USB upgrade file (password masked). Exit 0 when the file is a whole
// export, 1 when it is not or is damaged, 2 for a wrong command line or an unreadable FILE.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/WinTypes.h"

int RunExport(int argc, char** argv);
int RunPackageInfo(int argc, char** argv);

// What pkginfo says about a USB upgrade file's bytes; false when they are not a whole one.
bool DescribeUpgradeFile(const BYTE* data, std::size_t size, std::string& text);
