/*
 * Draws one page to a PNG, picked by the command line. The arguments are checked first, then the
 * editor services are started, and then either a named page is drawn by its own routine or a
 * screen is built here from a saved record or from the demo content. The demo, loaded and cover
 * pages end in DrawPage, which paints background, guides and controls in that order. A device is
 * set on the screen before its drawing, and it is owned outside the screen.
 */
#include "tools/tvx/RenderScreen.h"

#include "editor/EditorStartup.h"

#include "tools/tvx/RenderControls.h"
#include "tools/tvx/RenderControlsSet3.h"
#include "tools/tvx/RenderCurves.h"
#include "tools/tvx/ProjectFileTool.h"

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
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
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
// The cloud cover page: the model's skin picture behind the page and the placement area's
// guides around where controls may go.
constexpr char kCoverPage[] = "cover";
constexpr int kCoverDevice = 3010;
constexpr char kThirdControlsPage[] = "controls-3";
constexpr char kFifthControlsPage[] = "controls-5";
constexpr char kAllControlsPage[] = "controls-all";
// The demo's page buttons are the real ones (their registers get address labels); the message
// box shows its sample over the page.
constexpr int kBoxType = 10;
constexpr int kMessageBoxType = 38;
constexpr UINT kShowSampleName = 9320;

// Creates a control of the given type, places it and hands it to the screen. The returned pointer
// is for further set-up such as grouping; callers do not delete it.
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
  // The address follows from the x position, so the label tells where a box stands: x 40 gives
  // 140, x 180 gives 280. Boxes with the same x share an address, as the two at 440 do with 540.
  control->SetRegisterAddr(100 + x);
  screen.AddControl(control, 1);
  return control;
}

// Fills an empty screen with overlapping, grouped, cut-off and selected controls, so that one
// picture covers these cases.
void FillDemo(CScreenBase& screen) {
  screen.SetPageName("Demo");
  AddBox(screen, kBoxType, 40, 40, 200, 120, RGB(144, 202, 249));
  AddBox(screen, kBoxType, 180, 110, 200, 120, RGB(165, 214, 167));  // over the first
  CControlBase* grouped1 = AddBox(screen, kBoxType, 440, 60, 120, 60, RGB(255, 204, 128));
  CControlBase* grouped2 = AddBox(screen, kBoxType, 600, 60, 120, 60, RGB(255, 171, 145));
  CControlBase* box = AddBox(screen, kMessageBoxType, 440, 220, 280, 80, RGB(206, 147, 216));
  // Custom attributes are found by walking the list and comparing name numbers; a control without
  // this attribute is left as it is.
  for (CAttrList::Node* node = box->GetCustomAttributes()->GetHeadNode(); node; node = node->pNext)
    if (node->pItem->IsNamed(kShowSampleName)) node->pItem->SetBool(1);
  AddBox(screen, kBoxType, 760, 400, 100, 60, RGB(239, 154, 154));  // cut at the page's edge
  // Starts from an empty selection, so that just the three controls selected at the end of this
  // function are drawn as selected.
  screen.ClearSelection(nullptr);
  // The number is chosen from the groups already on the screen, before the new group joins them.
  auto* group = new CGroup(&screen, CGroup::UnusedNumber(screen.GetGroups()));
  group->AddControl(grouped1);
  group->AddControl(grouped2);
  screen.GetGroups().AddTail(group);
  screen.SelectControl(grouped1);
  screen.SelectControl(grouped2);
  // The second control in the list joins the two grouped ones, giving a selection that mixes
  // grouped and ungrouped controls.
  screen.SelectControl(screen.GetControls().GetHead()->pNext->pItem);
}

// Builds the cover page on its own device model and returns DrawPage's result. The device is
// declared before the screen and so outlives it, as the screen gets just a raw pointer.
int RenderCoverPage(const char* png) {
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(kCoverDevice);
  CScreenBase screen(1);
  screen.MakeCloudCover();
  screen.SetDevice(device.get());
  screen.SetPageName("Cover");
  CControlBase* label = screen.CreateControl(6);
  // When the screen creates no control, the page is still drawn, without the label.
  if (label) {
    label->SetText("Cloud");
    label->SetX(20);
    label->SetY(40);
    label->SetWidth(120);
    label->SetHeight(30);
  }
  screen.ClearSelection(nullptr);
  return DrawPage(screen, png);
}

// Saves in two passes: a call without a buffer returns the size needed, then a second call fills a
// buffer of that size. A size of zero or less, a second result that differs from the first, or a
// failed file write returns false.
bool WriteRecord(CScreenBase& screen, const char* path) {
  const int size = screen.Save(nullptr, 0);
  if (size <= 0) return false;
  std::vector<BYTE> record(static_cast<std::size_t>(size));
  if (screen.Save(record.data(), static_cast<UINT>(size)) != size) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Paints the page into an off-screen surface 40 pixels wider and higher than the page, so an 800 x
// 480 page gives an 840 x 520 picture with a grey margin that shows what reaches past the edge.
int DrawPage(CScreenBase& screen, const char* png) {
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    // The inner block ends the surface's life before the desktop DC it was made from is released.
    CGUIEXDC surface(&reference, screen.GetWidth() + 40, screen.GetHeight() + 40);
    surface.Clear(RGB(96, 96, 96));
    screen.DrawBackground(&surface);
    screen.DrawGuides(&surface);
    screen.DrawControls(&surface);
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  // Detach takes the handle out of the CDC first, so its destructor has no DC left to dispose of
  // after the release.
  ReleaseDC(nullptr, reference.Detach());
  return result;
}

int RunRenderScreen(int argc, char** argv) {
  const char* png = nullptr;
  const char* recordOut = nullptr;
  const char* recordIn = nullptr;
  const char* page = nullptr;
  const char* lang = nullptr;
  // Arguments start at index 0, so the caller has already dropped the command name. A second plain
  // argument clears png and ends the loop, which leads to the usage text.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) recordOut = argv[++i];
    else if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc) recordIn = argv[++i];
    else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) page = argv[++i];
    else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) lang = argv[++i];
    else if (!png) png = argv[i];
    else png = nullptr, i = argc;
  }
  const bool cover = page && std::strcmp(page, kCoverPage) == 0;
  const bool knownPage = !page || cover || std::strcmp(page, kControlsPage) == 0 ||
                         std::strcmp(page, kSecondControlsPage) == 0 || std::strcmp(page, kThirdControlsPage) == 0 ||
                         std::strcmp(page, kCurvesPage) == 0 || std::strcmp(page, kFifthControlsPage) == 0 ||
                         std::strcmp(page, kAllControlsPage) == 0;
  const bool knownLang = !lang || std::strcmp(lang, "en") == 0 || std::strcmp(lang, "zh") == 0;
  // A named page has fixed content, so it cannot be combined with loading or writing a record.
  if (!png || !knownPage || !knownLang || (page && (recordIn || recordOut))) {
    std::fprintf(stderr,
                 "usage: tvx render OUT.png [--record OUT.bin] [--load RECORD] [--lang en|zh]\n"
                 "       tvx render OUT.png --page controls-1|controls-2|controls-3|controls-4|controls-5|controls-all|cover [--lang en|zh]\n");
    return 2;
  }
  // As the editor starts (controls name their font by its place in the installed fonts'
  // list); control texts take their point sizes out of the UI scale: the unscaled one here.
  EditorStartOptions start{.chinese = std::nullopt, .displayFactor = 1.0};
  // Without --lang the choice stays unset and is left to the start-up code.
  if (lang) start.chinese = std::strcmp(lang, "zh") == 0 ? 1 : 0;
  StartEditorServices(start);
  if (cover) return RenderCoverPage(png);
  if (page && (std::strcmp(page, kThirdControlsPage) == 0 || std::strcmp(page, kFifthControlsPage) == 0))
    return RenderControlsTablePage(png, page);
  if (page && std::strcmp(page, kAllControlsPage) == 0) return RenderAllControlsPage(png);
  if (page && std::strcmp(page, kCurvesPage) == 0) return RenderCurvesPage(png);
  // The other named pages have returned by now, so this is controls-2 or else controls-1.
  if (page) return RenderControlsPage(png, std::strcmp(page, kSecondControlsPage) == 0 ? 2 : 1);
  // Declared before the screen, which keeps a raw pointer to it, so that it is destroyed later.
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(kDemoDevice);
  device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CDefaultAttributes::GetInstance().SetDisplayAddress(1);

  CScreenBase screen(recordIn ? 0 : 1);
  if (recordIn) {
    std::vector<BYTE> record;
    if (!ReadFile(recordIn, record)) {
      std::fprintf(stderr, "tvx: cannot read %s\n", recordIn);
      return 1;
    }
    // A negative result means the record was refused; nothing is drawn or written then.
    if (screen.Load(record.data(), static_cast<UINT>(record.size())) < 0) {
      std::fprintf(stderr, "tvx: %s is not a screen record this tool can read\n", recordIn);
      return 1;
    }
  }
  screen.SetDevice(device.get());
  if (!recordIn) FillDemo(screen);
  // Runs for a loaded page too, so --load with --record writes the loaded page out again. A
  // failure here ends the run before the PNG is drawn.
  if (recordOut && !WriteRecord(screen, recordOut)) {
    std::fprintf(stderr, "tvx: cannot write %s\n", recordOut);
    return 1;
  }
  return DrawPage(screen, png);
}
