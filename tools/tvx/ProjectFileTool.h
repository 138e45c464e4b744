// tvx new --device TYPE [--plc PROTOCOL] [--sample] OUT.RVLM: writes a new project for a
// panel model; with a PLC, ports 0 to 2 take it as the project settings give it (an
// all-in-one model its own built-in PLC). With --sample its pages hold every control type
// bound to port 0's PLC (tools/tvx/SampleProject.h).
// tvx dump FILE.RVLM: the header, the device, the screens and the sections with their sizes;
// stored passwords are masked.
// tvx roundtrip FILE.RVLM: loads and saves again; exit 0 when the bytes are identical.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CProject;

using Bytes = std::vector<BYTE>;

// Every command that loads, saves or compiles a project starts as the editor does.
void Prepare();
// The same for commands that place new controls: they take the editor's defaults, and their
// texts are measured in their font at the unscaled UI size.
void PrepareForNewControls();
// After Prepare: whether the type is made by its own control class, not kept as a bare record.
bool HasControlClass(int type);
// The whole file; false for a file that cannot be opened or read (a folder among them).
bool ReadFile(const char* path, Bytes& bytes);
// The same, with why a file was refused (not a regular file, too large, the system's reason).
bool ReadFile(const char* path, Bytes& bytes, std::string& reason);
// OUT "-" is refused, said on stderr (true then).
bool IsDashForStandardOutput(const char* path);
// Both say on stderr what failed (OUT "-" is refused); OUT is written as the editor saves (tools/tvx/OutputFile.h).
bool WriteFile(const char* path, const Bytes& bytes);
// A project's saved bytes, none when its save failed.
bool WriteProject(const char* path, const Bytes& saved);
Bytes Save(CProject& project);
// The bytes the editor writes when it saves the project as opened: what the tools write
// opens and saves again in the editor without a change.
Bytes SaveAsTheEditorLeavesIt(CProject& project);
// As the document loads a file; a refused or partly read file is reported on stderr. The
// project is the current one afterwards, unless it was refused.
bool Load(const char* path, CProject& project, Bytes& bytes);
// As Load, for the commands that build from the project: one that did not load whole (a file
// cut short) is refused on stderr, and is no longer the current one.
bool LoadWhole(const char* path, CProject& project, Bytes& bytes);

// The project `tvx new --device TYPE --plc PROTOCOL --sample` writes, made in `project` (the
// application's current one); false when the model or the PLC is unknown.
bool MakeSampleProject(CProject& project, int type, int protocol);
int RunProjectNew(int argc, char** argv);
int RunProjectDump(int argc, char** argv);
int RunProjectRoundTrip(int argc, char** argv);
