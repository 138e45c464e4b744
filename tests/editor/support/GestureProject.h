// A project file whose first screen holds controls at given places, for the tests that edit
// it with the mouse and the keys.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "editor/TavolexApp.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace editor_test {

constexpr int kGesturePanelType = 2020;  // 800 x 480
constexpr int kRectangleType = 2;

struct tagPlaced {
  int x, y, width, height;
  bool locked = false;
  int type = kRectangleType;
};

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
  screen->ClearSelection(nullptr);
  const int size = project.Save(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  project.Save(bytes.data(), static_cast<UINT>(size));
  theApp.SetCurrentProject(nullptr);
  return bytes;
}

inline void WriteProjectWith(const std::string& path, const std::vector<tagPlaced>& controls) {
  const std::vector<BYTE> bytes = ProjectWith(controls);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace editor_test
