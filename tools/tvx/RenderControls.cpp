#include "tools/tvx/RenderControls.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "controls/ControlImageList.h"
#include "controls/PictureListSet.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kDemoDevice = 2020;
constexpr int kFX2N = 2001;
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 29};
constexpr int kLabelWidth = 170;
constexpr int kCellWidth = 150;
constexpr int kRowHeight = 64;
constexpr int kTop = 30;
constexpr int kControlWidth = 120;
constexpr int kControlHeight = 40;
constexpr int kMostStates = 4;

// Texts the controls would otherwise show empty, in the chosen language.
void FillContent(CControlBase* control) {
  CLanguage& language = CLanguage::GetInstance();
  switch (control->GetType()) {
    case 1: control->SetBounds(10, 10, 120, 40); break;
    case 3: {
      const POINT points[] = {{10, 30}, {60, 0}, {110, 30}, {60, 39}};
      control->SetPathPoints(points, 4, 1);
      break;
    }
    case 5: control->SetBounds(0, 0, kControlWidth - 1, kControlHeight - 1); break;
    // With "Display Status" 0 the text slots write the OFF text; the ON text goes in by name.
    case 12:
    case 17: {
      control->SetText(language.LoadText(7321));
      control->SetAttributeText(language.LoadText(7591), language.LoadText(7324));
      break;
    }
    case 29: {
      auto* list = static_cast<CControlImageList*>(control);
      std::vector<tagPictureListEntry> entries(3);
      const COLORREF backs[] = {RGB(255, 236, 179), RGB(200, 230, 201), RGB(187, 222, 251)};
      for (int i = 0; i < 3; ++i) {
        entries[static_cast<std::size_t>(i)].text.Format("%s %d", language.LoadText(7952), i);
        entries[static_cast<std::size_t>(i)].backColor = backs[i];
        entries[static_cast<std::size_t>(i)].textColor = RGB(0, 0, 0);
      }
      list->SetImageSet(CPictureListSet::Write(entries));
      list->SetCount(2);
      break;
    }
    default: break;
  }
}

void DrawLabel(CGUIEXDC& surface, LPCSTR text, int x, int y, int width, int height) {
  const RECT area{x, y, x + width, y + height};
  surface.SetBrushColor(RGB(40, 40, 40));
  surface.SetFont("Arial", 9);
  surface.DrawText(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

}  // namespace

int RenderControlsPage(const char* png) {
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(kDemoDevice);
  device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CScreensList screens;
  CScreenBase* screen = screens.GetFirstScreen();
  screen->SetDevice(device.get());

  std::vector<CControlBase*> controls;
  for (int type : kTypes) {
    CControlBase* control = CreateControl(type, screen, 1, 0);
    if (!control) continue;
    control->SetX(0);
    control->SetY(0);
    control->SetWidth(kControlWidth);
    control->SetHeight(kControlHeight);
    FillContent(control);
    screen->AddControl(control, 1);
    controls.push_back(control);
  }

  const int width = kLabelWidth + kMostStates * kCellWidth + 10;
  const int height = kTop + static_cast<int>(controls.size()) * kRowHeight + 10;
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    CGUIEXDC surface(&reference, width, height);
    surface.Clear(RGB(250, 250, 250));
    for (int state = -1; state < kMostStates - 1; ++state) {
      CString heading;
      heading.Format(state < 0 ? "-" : "%d", state);
      DrawLabel(surface, heading.GetString(), kLabelWidth + (state + 1) * kCellWidth, 6, kCellWidth, 18);
    }
    int y = kTop;
    for (CControlBase* control : controls) {
      CString name;
      GetControlTypeName(control->GetType(), name);
      CString label;
      label.Format("%d %s", control->GetType(), name.GetString());
      DrawLabel(surface, label.GetString(), 8, y + 10, kLabelWidth - 10, 20);
      const int count = control->GetItemCount();
      for (int state = -1; state < count && state < kMostStates - 1; ++state) {
        control->SetCurrentItem(state);
        control->DrawDesign(&surface, kLabelWidth + (state + 1) * kCellWidth, y);
      }
      control->SetCurrentItem(-1);
      y += kRowHeight;
    }
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  ReleaseDC(nullptr, reference.Detach());
  return result;
}
