#include "tools/tvx/RenderScreen.h"

#include "tools/tvx/RenderControls.h"
#include "tools/tvx/RenderCurves.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DefaultAttributes.h"
#include "project/Group.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kDemoDevice = 2020;  // 800 x 480
constexpr int kFX2N = 2001;
constexpr char kControlsPage[] = "controls-1";
constexpr char kCurvesPage[] = "controls-4";
constexpr char kSecondControlsPage[] = "controls-2";
// The demo's page buttons are the real ones (their registers get address labels); a box
// stands in for a message box (with an overlay strip).
constexpr int kBoxType = 10;
constexpr int kOverlayType = 38;

class CDemoBox : public CControlBase {
 public:
  CDemoBox(CScreenBase* owner, int make) : CControlBase(owner, make) {}

  void DrawDesign(CGUIEXDC* surface, int x, int y) override {
    const RECT box{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillFramedRect(&box, RGB(40, 40, 40), GetBackColor());
    surface->SetBrushColor(RGB(0, 0, 0));
    surface->SetFont("Arial", 9);
    CString name;
    GetControlTypeName(GetType(), name);
    name.AppendFormat(" %d", GetID());
    const RECT caption{x + 4, y + 2, x + GetWidth() - 4, y + 18};
    surface->DrawText(name.GetString(), &caption, 1, true);
  }
  int HasOverlay() override { return GetType() == kOverlayType; }
  void LayoutOverlay(RECT& out, int /*flag*/) override {
    out = RECT{GetX(), GetY() + GetHeight() + 4, GetX() + GetWidth(), GetY() + GetHeight() + 24};
  }
  void DrawOverlayContent(CGUIEXDC* surface, int width, int height, int /*flag*/) override {
    surface->Clear(kOverlayKeyColor);
    surface->FillRoundRect(0, 0, width, height, RGB(255, 196, 0));
  }
};

CControlBase* MakeDemoBox(CScreenBase* owner, int make) { return new CDemoBox(owner, make); }

CControlBase* AddBox(CScreenBase& screen, int type, int x, int y, int w, int h, COLORREF color) {
  CControlBase* control = CreateControl(type, &screen, 1, 0);
  control->SetType(type);
  control->SetX(x);
  control->SetY(y);
  control->SetWidth(w);
  control->SetHeight(h);
  control->SetBackColor(color);
  control->ShowCoil(0);
  control->ShowRegister(1);
  control->ShowRegisterAddr(1);
  control->SetRegisterAddr(100 + x);
  screen.AddControl(control, 1);
  return control;
}

void FillDemo(CScreenBase& screen) {
  screen.SetPageName("Demo");
  AddBox(screen, kBoxType, 40, 40, 200, 120, RGB(144, 202, 249));
  AddBox(screen, kBoxType, 180, 110, 200, 120, RGB(165, 214, 167));  // over the first
  CControlBase* grouped1 = AddBox(screen, kBoxType, 440, 60, 120, 60, RGB(255, 204, 128));
  CControlBase* grouped2 = AddBox(screen, kBoxType, 600, 60, 120, 60, RGB(255, 171, 145));
  AddBox(screen, kOverlayType, 440, 220, 280, 80, RGB(206, 147, 216));
  AddBox(screen, kBoxType, 760, 400, 100, 60, RGB(239, 154, 154));  // cut at the page's edge
  screen.ClearSelection(nullptr);
  auto* group = new CGroup(&screen, CGroup::UnusedNumber(screen.GetGroups()));
  group->AddControl(grouped1);
  group->AddControl(grouped2);
  screen.GetGroups().AddTail(group);
  screen.SelectControl(grouped1);
  screen.SelectControl(grouped2);
  screen.SelectControl(screen.GetControls().GetHead()->pNext->pItem);
}

bool ReadFile(const char* path, std::vector<BYTE>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteRecord(CScreenBase& screen, const char* path) {
  const int size = screen.Save(nullptr, 0);
  if (size <= 0) return false;
  std::vector<BYTE> record(static_cast<std::size_t>(size));
  if (screen.Save(record.data(), static_cast<UINT>(size)) != size) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return static_cast<bool>(out);
}

int Draw(CScreenBase& screen, const char* png) {
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    CGUIEXDC surface(&reference, screen.GetWidth() + 40, screen.GetHeight() + 40);
    surface.Clear(RGB(96, 96, 96));
    screen.DrawBackground(&surface);
    screen.DrawControls(&surface);
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  ReleaseDC(nullptr, reference.Detach());
  return result;
}

}  // namespace

int RunRenderScreen(int argc, char** argv) {
  const char* png = nullptr;
  const char* recordOut = nullptr;
  const char* recordIn = nullptr;
  const char* page = nullptr;
  const char* lang = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) recordOut = argv[++i];
    else if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc) recordIn = argv[++i];
    else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) page = argv[++i];
    else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) lang = argv[++i];
    else if (!png) png = argv[i];
    else png = nullptr, i = argc;
  }
  const bool knownPage = !page || std::strcmp(page, kControlsPage) == 0 || std::strcmp(page, kSecondControlsPage) == 0 ||
                         std::strcmp(page, kCurvesPage) == 0;
  const bool knownLang = !lang || std::strcmp(lang, "en") == 0 || std::strcmp(lang, "zh") == 0;
  if (!png || !knownPage || !knownLang || (page && (recordIn || recordOut))) {
    std::fprintf(stderr,
                 "usage: tvx render OUT.png [--record OUT.bin] [--load RECORD] [--lang en|zh]\n"
                 "       tvx render OUT.png --page controls-1|controls-2|controls-4 [--lang en|zh]\n");
    return 2;
  }
  CLanguage::GetInstance().SelectLanguage();
  if (lang) CLanguage::GetInstance().ChooseLanguage(std::strcmp(lang, "zh") == 0);
  CLanguage::GetInstance().ApplyLanguage();
  // Controls name their font by its place in the installed fonts' list.
  CFontNameDspF::GetInstance()->BuildFontList();
  CDefaultAttributes::GetInstance().LoadDefaults();
  // Control texts take their point sizes out of the UI scale: the unscaled one here.
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  if (page && std::strcmp(page, kCurvesPage) == 0) return RenderCurvesPage(png);
  if (page) return RenderControlsPage(png, std::strcmp(page, kSecondControlsPage) == 0 ? 2 : 1);
  SetControlMaker(kOverlayType, MakeDemoBox);
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(kDemoDevice);
  device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CDefaultAttributes::GetInstance().SetDisplayAddress(1);

  CScreenBase screen(recordIn ? 0 : 1);
  if (recordIn) {
    std::vector<BYTE> record;
    if (!ReadFile(recordIn, record) || screen.Load(record.data(), static_cast<UINT>(record.size())) < 0) {
      std::fprintf(stderr, "tvx: %s is not a screen record this tool can read\n", recordIn);
      return 1;
    }
  }
  screen.SetDevice(device.get());
  if (!recordIn) FillDemo(screen);
  if (recordOut && !WriteRecord(screen, recordOut)) {
    std::fprintf(stderr, "tvx: cannot write %s\n", recordOut);
    return 1;
  }
  return Draw(screen, png);
}
