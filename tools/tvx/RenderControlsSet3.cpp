#include "tools/tvx/RenderControlsSet3.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "controls/ControlTextListBase.h"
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
#include "project/HideAttributes.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kDemoDevice = 2020;
constexpr int kFX2N = 2001;
constexpr int kLabelWidth = 170;
constexpr int kTop = 30;
constexpr int kNoLook = -1;

// One drawing of a row: the state to show and, for rows that show looks, the look.
struct tagCell {
  int state;
  int look;
};

struct tagRow {
  int type;
  std::vector<tagCell> cells;  // empty: no state, then each item up to the page's columns
  int width = 120;
  int height = 40;
};

struct tagPage {
  const char* name;
  int columns;
  int cellWidth;
  std::vector<tagRow> rows;
};

std::vector<tagCell> States(std::initializer_list<int> states) {
  std::vector<tagCell> cells;
  for (int state : states) cells.push_back({state, kNoLook});
  return cells;
}

std::vector<tagCell> Looks(int state, std::initializer_list<int> looks) {
  std::vector<tagCell> cells;
  for (int look : looks) cells.push_back({state, look});
  return cells;
}

const std::vector<tagPage>& Pages() {
  static const std::vector<tagPage> pages = {
      {"controls-3",
       5,
       180,
       {{16, States({-1, 0, 1, 2, 3}), 150, 50},
        {25, States({-1, 0, 1, 2, 3}), 150, 50},
        {31, States({-1, 0, 1, 2, 3}), 150, 36},
        {15, States({-1, 0, 1}), 150, 30},
        {15, Looks(-1, {1, 2}), 150, 30},                 // with the percentage, with the value
        {26, Looks(-1, {0, 1, 2}), 150, 30},              // the three looks of "Display"
        {28, States({-1, 0, 1}), 150, 30},
        {28, Looks(-1, {3}), 30, 120},                    // vertical
        {35, States({-1, 0, 1, 2}), 150, 40},
        {32, Looks(-1, {0, 4}), 140, 140},                // without limit colours, transparent
        {32, {{-1, 10}, {-1, 11}, {-1, 12}, {1, 10}, {2, 10}}, 140, 140},  // with them
        {36, States({-1, 0, 1}), 140, 140},
        {37, Looks(-1, {0, 1, 2, 3}), 160, 160},          // the four dot sizes
        {27, States({-1}), 160, 100},
        {38, States({-1}), 120, 60}}},
  };
  return pages;
}

const tagPage* FindPage(const char* name) {
  for (const tagPage& page : Pages())
    if (name && std::strcmp(page.name, name) == 0) return &page;
  return nullptr;
}

CAttributeBase* Named(CControlBase* control, UINT id) {
  CAttrList* groups[] = {control->GetDisplayAttributes(), control->GetCustomAttributes(), control->GetDataAttributes(),
                         control->GetHideAttributes()};
  for (CAttrList* group : groups)
    for (CAttrList::Node* node = group ? group->GetHeadNode() : nullptr; node; node = node->pNext)
      if (node->pItem->IsNamed(id)) return node->pItem;
  return nullptr;
}

void SetNamed(CControlBase* control, UINT id, int value) {
  if (CAttributeBase* attribute = Named(control, id)) {
    if (attribute->GetType() == CAttributeBase::kTypeDouble) attribute->SetDouble(value);
    else if (attribute->GetType() == CAttributeBase::kTypeBool) attribute->SetBool(static_cast<SHORT>(value));
    else attribute->SetInt(value);
  }
}

// Three entries named in the chosen language, each in a colour of its own.
void FillList(CControlTextListBase* list) {
  CLanguage& language = CLanguage::GetInstance();
  CStringArray texts;
  for (UINT id : {7512u, 7513u, 7514u}) texts.Add(language.LoadText(id));
  list->SetListTexts(texts);
  CDWordArray colours;
  for (COLORREF colour : {RGB(0, 90, 160), RGB(170, 30, 30), RGB(20, 120, 40)}) colours.Add(colour);
  list->SetListBackColors(colours);
}

// Content the controls would otherwise show empty, in the chosen language.
void FillContent(CControlBase* control) {
  switch (control->GetType()) {
    case 16:
    case 25:
    case 31: FillList(static_cast<CControlTextListBase*>(control)); break;
    case 15:
    case 26: control->SetLineColor(RGB(90, 90, 90)); break;
    case 27:
      SetNamed(control, 7900, 25);
      SetNamed(control, 7901, 50);
      control->SetLineColor(RGB(90, 90, 90));
      break;
    case 32:
      control->SetFontSizeIndex(0);
      control->SetLineColor(RGB(40, 40, 40));
      control->SetBackColor(RGB(240, 244, 250));
      break;
    case 36: control->SetForeColor(RGB(0, 0, 0)); break;
    case 37: SetNamed(control, 7653, 8); break;
    case 38: SetNamed(control, 9320, 1); break;
    default: break;
  }
}

// Looks: the progress text (15), "Display" (26), the vertical bar (28), a transparent dial
// (32: 4) or its limit colours with "Display" (32: 10 + look), the dot size (37).
void ApplyLook(CControlBase* control, int look) {
  if (look == kNoLook) return;
  switch (control->GetType()) {
    case 15: SetNamed(control, 7515, look); break;
    case 26: SetNamed(control, 7511, look); break;
    case 28: SetNamed(control, 7500, 1); break;
    case 32:
      SetNamed(control, 7983, look >= 10 ? 1 : 0);
      if (look >= 10) SetNamed(control, 7511, look - 10);
      if (look == 4) {
        // The panel's own "Transparent" is the last of that text in Display.
        CAttributeBase* own = nullptr;
        for (CAttrList::Node* node = control->GetDisplayAttributes()->GetHeadNode(); node; node = node->pNext)
          if (node->pItem->IsNamed(7340)) own = node->pItem;
        if (own) own->SetBool(1);
      }
      break;
    case 37: SetNamed(control, 7930, look); break;
    default: break;
  }
}

void DrawLabel(CGUIEXDC& surface, LPCSTR text, int x, int y, int width, int height) {
  const RECT area{x, y, x + width, y + height};
  surface.SetBrushColor(RGB(40, 40, 40));
  surface.SetFont("Arial", 9);
  surface.DrawText(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

int RowHeight(const tagRow& row) { return row.height + 24; }

}  // namespace

int RenderThirdControlsPage(const char* png) {
  const tagPage* page = FindPage("controls-3");
  if (!page) return 1;
  std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(kDemoDevice);
  device->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
  CScreensList screens;
  CScreenBase* screen = screens.GetFirstScreen();
  screen->SetDevice(device.get());

  int height = kTop + 10;
  for (const tagRow& row : page->rows) height += RowHeight(row);
  const int width = kLabelWidth + page->columns * page->cellWidth + 10;
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    CGUIEXDC surface(&reference, width, height);
    surface.Clear(RGB(250, 250, 250));
    struct tagOverlay {
      CControlBase* control;
      int bottom;
    };
    std::vector<tagOverlay> overlays;
    int y = kTop;
    for (const tagRow& row : page->rows) {
      CControlBase* control = CreateControl(row.type, screen, 1, 0);
      if (!control) continue;
      control->SetX(0);
      control->SetY(0);
      control->SetWidth(row.width);
      control->SetHeight(row.height);
      FillContent(control);
      screen->AddControl(control, 1);
      CString name;
      GetControlTypeName(control->GetType(), name);
      CString label;
      label.Format("%d %s", control->GetType(), name.GetString());
      DrawLabel(surface, label.GetString(), 8, y + 10, kLabelWidth - 10, 20);
      std::vector<tagCell> cells = row.cells;
      if (cells.empty())
        for (int state = -1; state < control->GetItemCount() && state < page->columns - 1; ++state)
          cells.push_back({state, kNoLook});
      const int cellHeight = RowHeight(row) - 4;
      for (std::size_t i = 0; i < cells.size() && static_cast<int>(i) < page->columns; ++i) {
        const int x = kLabelWidth + static_cast<int>(i) * page->cellWidth;
        ApplyLook(control, cells[i].look);
        control->SetCurrentItem(cells[i].state);
        CString heading;
        heading.Format(cells[i].state < 0 ? "-" : "%d", cells[i].state);
        if (cells[i].look != kNoLook) heading.AppendFormat("  (%d)", cells[i].look % 10);
        DrawLabel(surface, heading.GetString(), x, y - 2, page->cellWidth, 14);
        // Each drawing on a cell of its own, so that nothing reaches into its neighbours.
        CGUIEXDC cell(&reference, page->cellWidth - 10, cellHeight - 12);
        cell.Clear(RGB(250, 250, 250));
        control->DrawDesign(&cell, 0, 0);
        cell.BltTo(surface.GetDC(), x, y + 12);
      }
      control->SetCurrentItem(-1);
      if (control->HasOverlay()) overlays.push_back({control, y + RowHeight(row)});
      y += RowHeight(row);
    }
    // A sample box is placed on its screen; here it stands in the free cells beside its row.
    for (const tagOverlay& overlay : overlays) {
      RECT box{0, 0, 0, 0};
      overlay.control->LayoutOverlay(box, 0);
      const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
      if (boxWidth <= 0 || boxHeight <= 0) continue;
      CGUIEXDC sample(&reference, boxWidth, boxHeight);
      overlay.control->DrawOverlayContent(&sample, boxWidth, boxHeight, 0);
      const int left = kLabelWidth + page->cellWidth + 20, top = overlay.bottom - boxHeight - 4;
      const RECT at{left, top, left + boxWidth, top + boxHeight};
      sample.TransparentBltTo(surface.GetDC(), &at, CControlBase::kOverlayKeyColor);
    }
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  ReleaseDC(nullptr, reference.Detach());
  return result;
}
