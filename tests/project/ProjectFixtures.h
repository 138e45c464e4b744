// A project with something in every part of its file: a device of the given type, several
// screens of fixture controls, the cloud cover page, and every data-feature section filled.
#pragma once

#include <vector>

#include "ScreenFixtures.h"
#include "platform/win/WinTypes.h"
#include "project/Project.h"

namespace project_test {

constexpr int kProjectFixtureType = 12;

// The device, three screens of fixture controls, the cloud cover page and every manager.
// The process-wide GIF library and string table are emptied and given one entry each.
void FillProject(CProject& project, int deviceType, const CPaintFixtureType& controls);

std::vector<BYTE> SaveProject(CProject& project);

}  // namespace project_test
