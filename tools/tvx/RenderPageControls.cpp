#include "tools/tvx/RenderPageControls.h"

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "editor/TavolexAppState.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/DC.h"
#include "platform/win/CodePage.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TextFit.h"

namespace {

constexpr int kModbusPlc = 9001;
constexpr int kWideModel = 2030;   // 1024 x 600
constexpr int kSmallModel = 2040;  // 480 x 272

// "picture.png" for the first page, "picture-N.png" for page N.
std::string PagePicture(const std::string& png, int index) {
  if (index == 0) return png;
  const std::size_t dot = png.rfind('.');
  std::string suffix(1, '-');
  suffix += std::to_string(index + 1);
  return dot == std::string::npos ? png + suffix : png.substr(0, dot) + suffix + png.substr(dot);
}

// "cut screen N TYPE ID needs=W[xH] room=W[xH] text=TEXT", as the window lists print theirs.
void PrintTextCut(const std::string& control, const COM_GUI_EX::tagTextCut& cut) {
  std::string text = platform::WideToUtf8(cut.text);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::printf("cut %s needs=%dx%d room=%dx%d text=%s\n", control.c_str(), cut.neededWidth, cut.neededHeight, cut.roomWidth,
              cut.roomHeight, text.c_str());
}

// Two texts of one control whose lines land on each other (more than the few pixels of either's
// edge): each is as unreadable as a cut one.
void PrintOverlaps(const std::string& control, const std::vector<COM_GUI_EX::tagTextCut>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const RECT& a = texts[i].drawn;
      const RECT& b = texts[j].drawn;
      const long across = std::min(a.right, b.right) - std::max(a.left, b.left);
      const long down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      if (across <= 3 || down <= 3) continue;
      std::printf("cut %s overlaps=%ldx%ld text=%s over=%s\n", control.c_str(), across, down,
                  platform::WideToUtf8(texts[i].text).c_str(), platform::WideToUtf8(texts[j].text).c_str());
    }
  }
}

std::string ControlName(int screen, CControlBase& control) {
  CString type;
  GetControlTypeName(control.GetType(), type);
  return "screen " + std::to_string(screen + 1) + " " + platform::AnsiToUtf8(type.GetString()) + " " +
         std::to_string(control.GetID());
}

// Each control of the page drawn anew over a white page, in the page's order.
bool DrawPage(CScreenBase& screen, int index, const std::string& png) {
  // In the screen's colours, as the view draws (a surface without a reference is monochrome).
  HDC display = ::GetDC(nullptr);
  COM_GUI_EX::CGUIEXDC surface(CDC::FromHandle(display), screen.GetWidth(), screen.GetHeight());
  ::ReleaseDC(nullptr, display);
  if (!surface.GetDC()) return false;
  surface.Clear(RGB(255, 255, 255));
  std::string name;
  std::vector<COM_GUI_EX::tagTextCut> drawn;
  const auto previous = COM_GUI_EX::SetTextCutInspector(
      CutTextsWanted() ? COM_GUI_EX::TextCutInspector([&](const COM_GUI_EX::tagTextCut& text) {
        if (text.cut) PrintTextCut(name, text);
        drawn.push_back(text);
      })
                       : COM_GUI_EX::TextCutInspector());
  for (auto* node = screen.GetControls().GetHead(); node; node = node->pNext) {
    if (!node->pItem) continue;
    name = ControlName(index, *node->pItem);
    drawn.clear();
    node->pItem->MarkModified();
    node->pItem->DrawAnew(&surface);
    PrintOverlaps(name, drawn);
  }
  COM_GUI_EX::SetTextCutInspector(previous);
  std::fflush(stdout);
  return platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), PagePicture(png, index));
}

bool RenderSample(int model, const std::string& png) {
  CProject project;
  theApp.SetCurrentProject(&project);
  bool drawn = MakeSampleProject(project, model, kModbusPlc);
  CScreensList* screens = project.GetScreensList();
  for (int index = 0; drawn && screens && index < screens->GetScreenCount(); ++index)
    if (CScreenBase* screen = screens->GetScreenAt(index)) drawn = DrawPage(*screen, index, png);
  theApp.SetCurrentProject(nullptr);
  return drawn;
}

}  // namespace

bool RenderPageControls(const std::string& png) { return RenderSample(kWideModel, png); }
bool RenderSmallPageControls(const std::string& png) { return RenderSample(kSmallModel, png); }
