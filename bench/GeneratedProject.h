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

constexpr int kBoxType = 12;
constexpr int kScreens = 100;
constexpr int kControlsPerScreen = 50;

// A control of the kind the screen tests place: only the base's attribute groups. Made as a
// concrete class makes itself: its type first, then its binding, whose data flags depend on
// the type (so the file holds what a load of it will hold).
class CBenchBox : public CControlBase {
 public:
  CBenchBox(CScreenBase* owner, int make) : CControlBase(owner, make) {
    if (!make) return;
    SetType(kBoxType);
    BindAttributes();
  }
};

inline CControlBase* MakeBox(CScreenBase* owner, int make) { return new CBenchBox(owner, make); }

inline std::vector<BYTE> Save(CProject& project) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(project.Save(nullptr, 0)));
  project.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

inline const std::vector<BYTE>& GeneratedProject() {
  static const std::vector<BYTE> bytes = [] {
    CLanguage::GetInstance().SelectLanguage();
    CLanguage::GetInstance().ApplyLanguage();
    SetControlMaker(kBoxType, MakeBox);
    CProject project;
    project.ReplaceDevice(2020);
    project.AttachDevice();
    CScreensList* screens = project.GetScreensList();
    while (screens->GetScreenCount() < kScreens) screens->AddNewScreen();
    for (int s = 0; s < kScreens; ++s) {
      CScreenBase* screen = screens->GetScreenAt(s);
      for (int c = 0; c < kControlsPerScreen; ++c) {
        CControlBase* box = CreateControl(kBoxType, screen, 1, 0);
        box->SetX(c * 10);
        box->SetY(s);
        box->SetWidth(40);
        box->SetHeight(20);
        screen->AddControl(box, 1);
      }
      screen->ClearSelection(nullptr);
    }
    return Save(project);
  }();
  return bytes;
}

}  // namespace bench_project
