// The tables and extension sections in tvx's package tools: `tvx dump-package --records`
// shows the alarm, data saving and recipe tables and every extension section, `tvx compile`
// names their nodes and prints what the compile left out.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

class CDeviceBase;

void DumpSections(const std::vector<BYTE>& package);
// " (alarm table)" and the like for the package's table and section nodes, else "".
const char* PackageNodeName(int type);
void PrintCompileNotes(CDeviceBase* device);
