// A project file whose first screen holds controls at given places, for the tests that edit
// it with the mouse and the keys.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/TavolexApp.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "support/ToolRun.h"

namespace editor_test {

constexpr int kGesturePanelType = 2020;  // 800 x 480
constexpr int kRectangleType = 2;

struct tagPlaced {
  int x, y, width, height;
  bool locked = false;
  int type = kRectangleType;
};

// Builds the project in memory and returns the bytes of its saved form. The application's current
// project points at the local object from before the device is set up until the bytes are taken.
inline std::vector<BYTE> ProjectWith(const std::vector<tagPlaced>& controls) {
  CProject project;
  theApp.SetCurrentProject(&project);
  project.ReplaceDevice(kGesturePanelType);
  project.AttachDevice();
  CScreenBase* screen = project.GetScreensList()->GetScreenAt(0);
  for (const tagPlaced& placed : controls) {
    CControlBase* control = screen->CreateControl(placed.type);
    control->SetX(placed.x);
    control->SetY(placed.y);
    control->SetWidth(placed.width);
    control->SetHeight(placed.height);
    control->SetLock(placed.locked ? 1 : 0);
  }
  // Emptied before the first Save, so that the counting pass and the writing pass save the same
  // state.
  screen->ClearSelection(nullptr);
  // With a null buffer Save only reports the size needed; the second call fills a buffer of
  // exactly that size.
  const int size = project.Save(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  project.Save(bytes.data(), static_cast<UINT>(size));
  // The project is destroyed on return, so the application must not keep its address.
  theApp.SetCurrentProject(nullptr);
  return bytes;
}

// The stream is a temporary, closed at the end of the statement, so the file is flushed before a
// caller opens it.
inline void WriteProjectWith(const std::string& path, const std::vector<tagPlaced>& controls) {
  const std::vector<BYTE> bytes = ProjectWith(controls);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct tagSaved {
  int id, type, x, y, width, height;
};

// The first screen's controls as the saved file holds them, bottom to top (read by the
// developers' tool).
inline std::vector<tagSaved> SavedControls(const std::string& project, const std::string& scratch) {
  const std::string listing =
      tool_test::RunProgram(TAVOLEX_TVX, "edit '" + project + "' '" + scratch + "' --screen 0 clear-selection").output;
  std::vector<tagSaved> controls;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // A line counts only when all six numbers are read: "  control 5 type 2 at 10,20 size 30x40"
    // gives {5, 2, 10, 20, 30, 40}, and other lines of the listing are skipped.
    tagSaved c{};
    if (std::sscanf(line.c_str(), "  control %d type %d at %d,%d size %dx%d", &c.id, &c.type, &c.x, &c.y, &c.width,
                    &c.height) == 6)
      controls.push_back(c);
  }
  return controls;
}

}  // namespace editor_test
