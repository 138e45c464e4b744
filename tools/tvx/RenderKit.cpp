/*
 * Builds a popup dialog filled with the kit's controls and either writes it to a PNG or keeps it
 * on the display until it is closed. BuildSample makes the dialog, the labels and the text
 * buttons, forces the button states, then hands its running child id to BuildSecondRow for the
 * header and the picture buttons. The dialog paints its own backdrop, partly through the
 * CDesignManagement it points to, which must be set before BuildSample runs. The kit is started
 * before the first window and shut down after the last object is gone.
 */
#include "tools/tvx/RenderKit.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/common/ParametersBase.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXHeaderCtrl.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/GUIKit.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Render.h"
#include "platform/ui/Static.h"
#include "platform/win/CodePage.h"
#include "tools/tvx/LiveWindow.h"

namespace {

using COM_GUI_EX::CGUIEXDC;
using COM_GUI_EX::CGUIEXHeaderCtrl;
using COM_GUI_EX::CGUIEXImageLbl;
using COM_GUI_EX::CGUIEXSmoothBtn;

constexpr int kDialogWidth = 580;
constexpr int kDialogHeight = 470;
constexpr int kDesignTop = 300;

// A grey dialog face with a dark band, so that transparent labels show what lies under them,
// and below it a title band with a table as the dialog look draws them.
class CSampleDialog : public CWnd {
 public:
  CDesignManagement* design = nullptr;

 protected:
  void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(236, 233, 216));
    // The band covers y 150 to 189 and the transparent label 140 to 175, so the label's first 10
    // rows lie on grey and the rest on the dark colour.
    dc.FillSolidRect(0, 150, client.Width(), 40, RGB(60, 90, 140));
    if (design) DrawDesignSample(dc, client.Width());
  }
  void DrawDesignSample(CDC& dc, int width) {
    // Drawing goes to an off-screen surface and reaches the window in one copy at the end.
    // Coordinates are therefore relative to the band: the grid's top at 12 shows at 300 + 12 = 312
    // in the dialog.
    CGUIEXDC surface(&dc, width, kDialogHeight - kDesignTop);
    surface.Clear(RGB(255, 255, 255));
    design->DrawTitleBand(&surface, RECT{0, 0, width, kDialogHeight - kDesignTop});
    design->SelectFont(&surface);
    const int widths[] = {120, 200, 400};
    const LPCSTR titles[] = {"Name", "Address", "Comment"};
    design->DrawGrid(&surface, RECT{10, 12, width - 10, 152}, 5, widths, titles, 3);
    design->DrawSelectionRect(&surface, RECT{140, 45, 300, 90}, 0);
    design->DrawSelectionRect(&surface, RECT{340, 70, 480, 120}, 1);
    design->DrawRubberBand(&surface, RECT{120, 35, 500, 130});
    surface.BltTo(&dc, 0, kDesignTop);
  }
  // TRUE reports the background as erased; OnPaint fills the whole client itself, so a separate
  // erase would only add flicker.
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSampleDialog, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

struct LabelSample {
  const char* text;  // UTF-8
  RECT place;
  int border;
  int align;
  bool transparent;
  COLORREF background;
};

const LabelSample kLabels[] = {
    {"Plain label 标签", {10, 10, 190, 36}, 0, 0, false, RGB(255, 255, 255)},
    {"Flat border 边框", {200, 10, 380, 36}, 1, 0, false, RGB(255, 255, 255)},
    {"Bevel 立体", {390, 10, 570, 36}, 2, 0, false, RGB(200, 220, 240)},
    {"Left, top 左上", {10, 46, 190, 86}, 1, COM_GUI_EX::GUIEX_ALIGN_LEFT | COM_GUI_EX::GUIEX_ALIGN_TOP, false,
     RGB(255, 255, 255)},
    {"Right, bottom 右下", {200, 46, 380, 86}, 1, COM_GUI_EX::GUIEX_ALIGN_RIGHT | COM_GUI_EX::GUIEX_ALIGN_BOTTOM,
     false, RGB(255, 255, 255)},
    {"Transparent 透明", {390, 140, 570, 176}, 0, 0, true, 0},
};

// BuildSample picks the buttons by index to force their states, so the order here must stay in
// step with it.
const char* const kButtonNames[] = {"Normal 正常", "Hover 悬停", "Pressed 按下", "Disabled 禁用", "Focused 焦点"};

void AddHeaderItem(CHeaderCtrl& header, int index, LPCSTR text, int width, int format) {
  HDITEM item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = const_cast<LPSTR>(text);
  item.cxy = width;
  item.fmt = format | HDF_STRING;
  header.InsertItem(index, &item);
}

// A header, the property grid's picture buttons and round check boxes in a row.
bool BuildSecondRow(CSampleDialog& dialog, CGUIEXHeaderCtrl& header,
                    std::vector<std::unique_ptr<CGUIEXSmoothBtn>>& buttons, UINT& id) {
  // id is a reference, so the numbering runs on from BuildSample: after six labels and five
  // buttons from 100 the header gets 111.
  if (!header.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 570, 224), &dialog, id++)) return false;
  AddHeaderItem(header, 0, "Name", 180, HDF_LEFT);
  AddHeaderItem(header, 1, "Value", 180, HDF_CENTER);
  AddHeaderItem(header, 2, "Unit", 200, HDF_RIGHT);
  header.SetFont(dialog.design->GetNormalFont());
  CPictureManagement* pictures = CPictureManagement::GetInstance();
  // The vector owns the button before its window exists, and the returned pointer stays good while
  // the vector grows, because only the unique_ptr moves.
  auto add = [&]() -> CGUIEXSmoothBtn* {
    buttons.push_back(std::make_unique<CGUIEXSmoothBtn>());
    return buttons.back().get();
  };
  const CRect check(10, 240, 28, 258), hoveredCheck(40, 240, 58, 258);
  const CRect remove(80, 235, 113, 268), colour(125, 235, 158, 268), plus(170, 240, 190, 260), minus(200, 240, 220, 260);
  if (!pictures->CreateCheckBox(add(), "", &check, &dialog, id++)) return false;
  if (!pictures->CreateCheckBox(add(), "", &hoveredCheck, &dialog, id++)) return false;
  // Hover is shown by sending the message that the mouse would cause; back() is still the second
  // check box at this point.
  buttons.back()->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
  if (!pictures->CreateDeleteButton(add(), "", &remove, &dialog, id++)) return false;
  if (!pictures->CreateColorButton(add(), &colour, &dialog, id++)) return false;
  if (!pictures->InitPlusButton(add(), "", &plus, &dialog, id++, true)) return false;
  if (!pictures->InitMinusButton(add(), "", &minus, &dialog, id++, true)) return false;
  dialog.design->CreateRoundCheckBox(add(), CRect(240, 240, 260, 260), id++, &dialog);
  dialog.design->CreateRoundCheckBox(add(), CRect(270, 240, 290, 260), id++, &dialog);
  dialog.design->ShowChecked(buttons.back().get());
  dialog.design->CreateSettingsButton(add(), CRect(300, 236, 328, 264), id++, &dialog);
  return true;
}

// Stops at the first window that cannot be made and returns false, leaving what exists to the
// caller's cleanup.
bool BuildSample(CSampleDialog& dialog, CGUIEXHeaderCtrl& header, std::vector<std::unique_ptr<CGUIEXImageLbl>>& labels,
                 std::vector<std::unique_ptr<CGUIEXSmoothBtn>>& buttons) {
  if (!dialog.CreateEx(0, nullptr, "Kit sample", WS_POPUP | WS_VISIBLE, 0, 0, kDialogWidth, kDialogHeight, nullptr,
                       nullptr))
    return false;
  UINT id = 100;
  for (const LabelSample& sample : kLabels) {
    auto label = std::make_unique<CGUIEXImageLbl>();
    const std::string text = platform::Utf8ToAnsi(sample.text);
    if (!label->Create(text.c_str(), WS_CHILD | WS_VISIBLE, sample.place, &dialog, id++)) return false;
    label->SetFontFace("Arial");
    label->SetBorderStyle(sample.border);
    label->SetBorderColor(RGB(90, 90, 90));
    label->SetTextAlign(sample.align);
    label->SetTextOffset(sample.align ? 3 : 0, sample.align ? 2 : 0);
    if (sample.transparent) {
      label->SetTransparent(1);
      label->SetTextColor(RGB(255, 255, 255));
    } else {
      label->SetBkColor(sample.background);
    }
    labels.push_back(std::move(label));
  }
  for (int state = 0; state < 5; ++state) {
    auto button = std::make_unique<CGUIEXSmoothBtn>();
    // Each button is 102 wide with a gap of 10: state 2 gives x from 234 to 336.
    const CRect place(10 + state * 112, 100, 112 + state * 112, 130);
    const std::string text = platform::Utf8ToAnsi(kButtonNames[state]);
    if (!button->CreateText(text.c_str(), &place, &dialog, id++, nullptr, state == 4)) return false;
    buttons.push_back(std::move(button));
  }
  buttons[1]->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
  // The qualified call reaches the base class's SetState, whatever CGUIEXSmoothBtn declares under
  // that name, and highlights the button without a click.
  buttons[2]->CButton::SetState(TRUE);
  buttons[3]->Enable(FALSE);
  buttons[4]->SetFocus();
  return BuildSecondRow(dialog, header, buttons, id);
}

}  // namespace

int RunRenderKit(int argc, char** argv) {
  const bool show = argc == 1 && std::strcmp(argv[0], "--show") == 0;
  // Without arguments show is false and argc < 2 ends the test, so argv[0] is not read.
  if (!show && (argc < 2 || std::strcmp(argv[0], "--png") != 0)) {
    std::fprintf(stderr, "usage: tvx render-kit --png OUT.png | --show\n");
    return 2;
  }
  // Done before the kit starts, so a failure here has nothing to shut down.
  if (show && !OpenLiveDisplay()) return 1;
  COM_GUI_EX::StartupGUIKit(nullptr);
  if (CParametersBase::GetInstance().Scale(100) == 0) CParametersBase::GetInstance().Init(1.0);
  int result = 0;
  {
    // Declared first so that it is destroyed last: the dialog keeps a plain pointer to it and
    // paints through it.
    CDesignManagement design;
    CSampleDialog dialog;
    dialog.design = &design;
    CGUIEXHeaderCtrl header;
    std::vector<std::unique_ptr<CGUIEXImageLbl>> labels;
    std::vector<std::unique_ptr<CGUIEXSmoothBtn>> buttons;
    if (!BuildSample(dialog, header, labels, buttons)) {
      std::fprintf(stderr, "tvx: the kit sample could not be made\n");
      result = 1;
    } else if (show) {
      RunUntilClosed(dialog.GetSafeHwnd());
    } else if (!platform::ui::RenderWindowToPng(dialog.GetSafeHwnd(), argv[1])) {
      std::fprintf(stderr, "tvx: cannot write %s\n", argv[1]);
      result = 1;
    }
    // Reached on success and failure alike; the child controls go before the dialog window that is
    // their parent.
    buttons.clear();
    labels.clear();
    header.DestroyWindow();
    dialog.DestroyWindow();
  }
  COM_GUI_EX::ShutdownGUIKit();
  return result;
}
