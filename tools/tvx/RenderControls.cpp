/*
 * Builds sample controls on a screen and paints them into a single PNG, one row per control and
 * one column per state. RenderControlsPage sets up a device and a screen list, then lets one of
 * two builders create the controls and return them as rows. DrawRows measures those rows first,
 * paints them in a second pass and writes the image. The rows hold plain pointers to the controls,
 * so the screen list has to outlive the drawing. The GIF store is a shared singleton that the
 * second builder adds to, and it is emptied only once the drawing is over.
 */
#include "tools/tvx/RenderControls.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "controls/ControlAnimate.h"
#include "controls/ControlImageList.h"
#include "controls/ControlNumber.h"
#include "controls/DigitFont.h"
#include "datafeatures/GifManagement.h"
#include "controls/PictureListSet.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/FontSizeDspF.h"
#include "tools/tvx/SampleGif.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kDemoDevice = 2020;
constexpr int kFX2N = 2001;
// The order here is the order of the rows on the first page; a type the factory cannot create is
// left out and takes no space.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 29};
constexpr int kLabelWidth = 170;
constexpr int kWideLabelWidth = 330;
constexpr int kCellWidth = 150;
// This is a minimum: DrawRows gives a taller control its own height plus 20. The 40-pixel controls
// of the first page need 60, so they get 64.
constexpr int kRowHeight = 64;
constexpr int kTop = 30;
constexpr int kControlWidth = 120;
constexpr int kControlHeight = 40;
// Counts the column for "no current item" too, so the states drawn run from -1 to 2.
constexpr int kMostStates = 4;

// Three frames: orange, teal, blue.
std::vector<BYTE> SampleGif() { return MakeSampleGif({0xF5, 0x8C, 0x1E, 0x1E, 0x96, 0x8C, 0x28, 0x50, 0xC8, 0, 0, 0}, 3); }

// Texts the controls would otherwise show empty, in the chosen language.
void FillContent(CControlBase* control) {
  CLanguage& language = CLanguage::GetInstance();
  switch (control->GetType()) {
    case 1: control->SetBounds(10, 10, 120, 40); break;
    case 3: {
      // The points stay inside the 120 x 40 control: x runs from 10 to 110 and y from 0 to 39.
      const POINT points[] = {{10, 30}, {60, 0}, {110, 30}, {60, 39}};
      control->SetPathPoints(points, 4, 1);
      break;
    }
    // One less than the size in each direction, so the far corner is 119, 39, the last pixel
    // inside the control.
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
  // Callers pass a position and a size, while RECT wants the far edges, hence the additions.
  const RECT area{x, y, x + width, y + height};
  surface.SetBrushColor(RGB(40, 40, 40));
  surface.SetFont("Arial", 9);
  surface.DrawText(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

// One row of a page: a control (owned by the page's screen), its label and its size.
struct tagRow {
  CControlBase* control;
  CString label;
  int width;
  int height;
};

// A null variant leaves out the dash as well: type 13 gives "13 <name>", and with variant "X" it
// gives "13 <name> - X".
CString TypeLabel(CControlBase* control, LPCSTR variant) {
  CString name;
  GetControlTypeName(control->GetType(), name);
  CString label;
  label.Format("%d %s%s%s", control->GetType(), name.GetString(), variant ? " - " : "", variant ? variant : "");
  return label;
}

// Returns null when the factory makes no control, which callers must test. The control stays at 0,
// 0 because DrawRows hands the cell's position to DrawDesign.
CControlBase* AddControl(CScreenBase* screen, int type, int width, int height) {
  CControlBase* control = CreateControl(type, screen, 1, 0);
  if (!control) return nullptr;
  control->SetX(0);
  control->SetY(0);
  control->SetWidth(width);
  control->SetHeight(height);
  screen->AddControl(control, 1);
  return control;
}

std::vector<tagRow> FirstPageRows(CScreenBase* screen) {
  std::vector<tagRow> rows;
  for (int type : kTypes) {
    CControlBase* control = AddControl(screen, type, kControlWidth, kControlHeight);
    if (!control) continue;
    FillContent(control);
    rows.push_back({control, TypeLabel(control, nullptr), kControlWidth, kControlHeight});
  }
  return rows;
}

// The digit fonts shown on the second page, and the external (system) font.
constexpr int kShownFonts[] = {0, 4, 8, 9};
constexpr UINT kExternalFontText = 8304;
constexpr UINT kInsideFontName = 7433;
constexpr UINT kDisplayTypeTexts = 8300;

// Wide and tall enough for five digits and a sign in the font (the external one at 12 points).
SIZE NumberSize(int font) {
  // Index 9 stands for the external font and has no entry to measure here, so it gets a fixed size
  // before GetDigitFont is reached.
  if (font > 8) return SIZE{110, 34};
  // Six digit widths cover five digits and the sign, and 16 pixels are spare: digits 10 wide would
  // give 10 * 6 + 16 = 76.
  return SIZE{GetDigitFont(font).width * 6 + 16, DigitFontIndexToHeight(font) + 14};
}

CString FontLabel(int font) {
  CLanguage& language = CLanguage::GetInstance();
  CString label;
  if (font > 8) label = language.LoadText(kExternalFontText);
  else label.Format("%s %d", language.LoadText(kInsideFontName), font);
  return label;
}

// Finds the attribute by its text in the current language, searching data, display and then custom
// attributes. The first match takes the value and ends the search; with no match nothing is
// changed and nothing is reported.
void SetAttribute(CControlBase* control, UINT nameId, int value) {
  CLanguage& language = CLanguage::GetInstance();
  // The casts give the braced list a single element type, and a group may be null.
  for (CAttrList* group : {static_cast<CAttrList*>(control->GetDataAttributes()),
                           static_cast<CAttrList*>(control->GetDisplayAttributes()),
                           static_cast<CAttrList*>(control->GetCustomAttributes())}) {
    if (CAttributeBase* attribute = group ? group->FindAttribute(language.LoadText(nameId)) : nullptr) {
      attribute->SetInt(value);
      return;
    }
  }
}

// Numbers, input numbers (with limit colours, so that each of their states shows) and
// password displays in the digit fonts and the external font; the animation over the
// sample GIF; the date-time text in its four types; the buzzer.
std::vector<tagRow> SecondPageRows(CScreenBase* screen) {
  std::vector<tagRow> rows;
  // Rows are grouped by type, then by font: three types in four fonts make up to twelve rows.
  for (int type : {13, 14, 34}) {
    for (int font : kShownFonts) {
      const SIZE size = NumberSize(font);
      CControlBase* control = AddControl(screen, type, size.cx, size.cy);
      if (!control) continue;
      SetAttribute(control, kInsideFontName, font);
      SetAttribute(control, 7423, 4);  // "Integer Count": the handler writes the sample
      if (font > 8) control->SetFontSizeIndex(CFontSizeDspF::PointSizeToIndex(12));
      if (type == 14) static_cast<CControlNumber*>(control)->SetUseLimitedBackcolor(1);
      rows.push_back({control, TypeLabel(control, FontLabel(font).GetString()), size.cx, size.cy});
    }
  }
  const std::vector<BYTE> gif = SampleGif();
  // The list holds the frame numbers in order, and must match the three frames that SampleGif
  // makes.
  CWordArray states;
  for (WORD frame : {0, 1, 2}) states.Add(frame);
  tagGifEntry* entry = CGifManagement::GetInstance().AddGif(0, "sample", gif.data(), static_cast<UINT>(gif.size()), states);
  // Casting a null pointer keeps it null, so this test still catches a control that was not
  // created.
  if (auto* animation = static_cast<CControlAnimate*>(AddControl(screen, 18, 60, 60))) {
    animation->SetGifGuid(&entry->guid);
    rows.push_back({animation, TypeLabel(animation, nullptr), 60, 60});
  }
  CLanguage& language = CLanguage::GetInstance();
  // The four label texts have consecutive ids, 8300 to 8303; the next id, 8304, already belongs to
  // the external font.
  for (int displayType = 0; displayType <= 3; ++displayType) {
    CControlBase* control = AddControl(screen, 19, 200, 40);
    if (!control) continue;
    SetAttribute(control, 7653, 8);  // "Text Length"
    SetAttribute(control, 7650, displayType);
    rows.push_back({control, TypeLabel(control, language.LoadText(kDisplayTypeTexts + static_cast<UINT>(displayType))),
                    200, 40});
  }
  if (CControlBase* beep = AddControl(screen, 30, 60, 60)) rows.push_back({beep, TypeLabel(beep, nullptr), 60, 60});
  return rows;
}

// Returns 0 when the PNG is written and 1 when it is not. The surface needs its size up front, so
// the rows are walked once to measure and once to draw.
int DrawRows(const std::vector<tagRow>& rows, const char* png, int labelWidth) {
  int cellWidth = kCellWidth;
  int height = kTop + 10;
  for (const tagRow& row : rows) {
    // The widest control sets the width of every column, so that the state headings line up over
    // all rows.
    cellWidth = std::max(cellWidth, row.width + 20);
    height += std::max(kRowHeight, row.height + 20);
  }
  // With all 14 types of the first page present, the sheet is 170 + 4 * 150 + 10 = 780 wide and 40
  // + 14 * 64 = 936 high.
  const int width = labelWidth + kMostStates * cellWidth + 10;
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    // The surface is built on the reference DC, so the inner block ends its life before that DC is
    // released below.
    CGUIEXDC surface(&reference, width, height);
    surface.Clear(RGB(250, 250, 250));
    // State -1 goes into column 0, so the column is state + 1 throughout.
    for (int state = -1; state < kMostStates - 1; ++state) {
      CString heading;
      heading.Format(state < 0 ? "-" : "%d", state);
      DrawLabel(surface, heading.GetString(), labelWidth + (state + 1) * cellWidth, 6, cellWidth, 18);
    }
    int y = kTop;
    for (const tagRow& row : rows) {
      DrawLabel(surface, row.label.GetString(), 8, y + 10, labelWidth - 10, 20);
      const int count = row.control->GetItemCount();
      // The state without a current item is drawn even when the count is 0; a control with two
      // items fills the columns for -1, 0 and 1.
      for (int state = -1; state < count && state < kMostStates - 1; ++state) {
        row.control->SetCurrentItem(state);
        row.control->DrawDesign(&surface, labelWidth + (state + 1) * cellWidth, y);
      }
      row.control->SetCurrentItem(-1);
      // Must be the same step as in the measuring loop above, or the last rows would run off the
      // sheet.
      y += std::max(kRowHeight, row.height + 20);
    }
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  // Detach takes the handle back from the CDC, so that the DC from GetDC is given back by
  // ReleaseDC and not left to the wrapper.
  ReleaseDC(nullptr, reference.Detach());
  return result;
}

}  // namespace

// Page 2 selects the second set with its wider labels; any other number gives the first set.
int RenderControlsPage(const char* png, int page) {
  // Declared before the screen list, so it is destroyed after it: the screen is given a plain
  // pointer to this device.
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(kDemoDevice);
  device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CScreensList screens;
  CScreenBase* screen = screens.GetFirstScreen();
  screen->SetDevice(device.get());
  const std::vector<tagRow> rows = page == 2 ? SecondPageRows(screen) : FirstPageRows(screen);
  const int result = DrawRows(rows, png, page == 2 ? kWideLabelWidth : kLabelWidth);
  // Runs after a failed write too, since DrawRows reports failure through its result. Doing it
  // before the drawing would take the GIF away from the animation row.
  CGifManagement::GetInstance().RemoveAll();
  return result;
}
