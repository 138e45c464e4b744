// The project the benches compile and store: 100 screens of 50 controls each, made once per
// program and kept as its file's bytes.
#pragma once

#include <vector>

#include "foundation/common/Language.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace bench_project {

constexpr int kScreens = 100;
constexpr int kControlsPerScreen = 50;
// The pages hold the control types that have their classes, in turn: shapes, texts and
// pictures, buttons and lights.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 29};
constexpr int kTypeCount = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);

inline std::vector<BYTE> Save(CProject& project) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
  project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

inline const std::vector<BYTE>& GeneratedProject() {
  static const std::vector<BYTE> bytes = [] {
    CLanguage::GetInstance().SelectLanguage();
    CLanguage::GetInstance().ApplyLanguage();
    CProject project;
    project.ReplaceDevice(2020);
    project.AttachDevice();
    CScreensList* screens = project.GetScreensList();
    while (screens->GetScreenCount() < kScreens) screens->AddNewScreen();
    for (int s = 0; s < kScreens; ++s) {
      CScreenBase* screen = screens->GetScreenAt(s);
      for (int c = 0; c < kControlsPerScreen; ++c) {
        CControlBase* control = CreateControl(kTypes[(s * kControlsPerScreen + c) % kTypeCount], screen, 1, 0);
        control->SetX(c * 10);
        control->SetY(s);
        control->SetWidth(40);
        control->SetHeight(20);
        screen->AddControl(control, 1);
      }
      screen->ClearSelection(nullptr);
    }
    return Save(project);
  }();
  return bytes;
}

}  // namespace bench_project
