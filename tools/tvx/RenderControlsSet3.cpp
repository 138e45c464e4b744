/*
 * Draws sheets of sample controls against a filled-in project and saves each as a PNG.
 * RenderControlsTablePage follows a static table of pages, in which a row names a control type and
 * the state and look of each cell; RenderAllControlsPage instead places one control per type in a
 * flowing layout. Both go through MakeCurrentProject, which must come before the controls get
 * their content because some of them read the application's current project. That project is a
 * local of the render function, so the application's pointer to it is cleared before the function
 * returns.
 */
#include "tools/tvx/RenderControlsSet3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "controls/ControlTextListBase.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "editor/TavolexAppState.h"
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
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/SampleProject.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kRenderControlsSet3DemoDevice = 2020;
constexpr int kRenderControlsSet3FX2N = 2001;
constexpr int kRenderControlsSet3LabelWidth = 170;
constexpr int kRenderControlsSet3Top = 30;
// Has to be negative, because 0 is a real look for several types.
constexpr int kNoLook = -1;
constexpr int kGap = 12;
// Looks of the history list: the button size in the low bits, then what it leaves out or adds.
constexpr int kDateSearch = 4;
// Title and table are shown unless their bit is set, so look 0 shows both.
constexpr int kNoTitle = 8;
constexpr int kNoTable = 16;
// Looks of the alarm list.
constexpr int kWraps = 1;
// A bit of its own beside kWraps, so 3 means both and 0 a plain list.
constexpr int kGrid = 2;
// These numbers, like the ones written out further down, are text ids; attributes are found by the
// text they are named with.
constexpr UINT kAlarmStartType = 7752;
constexpr UINT kAlarmEndType = 7753;
constexpr UINT kDayCurveMode = 7739;
constexpr UINT kListDisplayTitle = 7857;
constexpr UINT kListDisplayTable = 7854;
constexpr UINT kListDateSearch = 7882;
constexpr UINT kListButtonSize = 7870;
constexpr UINT kAlarmWraps = 7783;
constexpr UINT kAlarmGrid = 7780;

// One drawing of a row: the state to show and, for rows that show looks, the look.
struct tagCell {
  // -1 means no current item, and its heading shows a dash.
  int state;
  int look;
  const char* caption = nullptr;  // instead of the look's number
};

struct tagRenderControlsSet3Row {
  int type;
  std::vector<tagCell> cells;  // empty: no state, then each item up to the page's columns
  int width = 120;
  int height = 40;
};

struct tagPage {
  const char* name;
  // An upper limit for the cells of a row: further cells in the table are not drawn.
  int columns;
  // Includes a gap of 10 pixels, so a control should be at least that much narrower: 400-pixel
  // controls stand in cells of 420.
  int cellWidth;
  std::vector<tagRenderControlsSet3Row> rows;
};

// Makes cells that differ in state and leave the control's attributes as they are.
std::vector<tagCell> States(std::initializer_list<int> states) {
  std::vector<tagCell> cells;
  for (int state : states) cells.push_back({state, kNoLook});
  return cells;
}

// The counterpart of States: the state stays the same and the look changes from cell to cell.
std::vector<tagCell> Looks(int state, std::initializer_list<int> looks) {
  std::vector<tagCell> cells;
  for (int look : looks) cells.push_back({state, look});
  return cells;
}

const std::vector<tagPage>& Pages() {
  // Built on the first call and kept until the program ends, which is why FindPage can return a
  // pointer into it.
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
      {"controls-5",
       7,
       420,
       {{33, {{-1, 0, "mode 0"}, {-1, 1, "mode 1"}, {-1, 2, "mode 2"}}, 400, 220},
        {24, States({-1, 0, 1}), 400, 200},
        {24, {{-1, kNoTitle, "no title"}, {-1, kNoTable, "no table"}, {-1, kNoTitle | kNoTable, "neither"}}, 400, 200},
        {24, {{-1, 0, "L"}, {-1, 1, "M"}, {-1, 2, "S"}, {-1, 3, "hidden"}}, 400, 200},
        {24, {{-1, kDateSearch, "date L"}, {-1, kDateSearch | 1, "date M"}, {-1, kDateSearch | 2, "date S"},
              {-1, kDateSearch | 3, "date, hidden"}}, 400, 200},
        {21, States({-1, 0, 1, 2, 3, 4, 5}), 400, 30},
        {22, States({-1, 0, 1, 2, 3, 4, 5}), 400, 120},
        {22, {{-1, 0, "plain"}, {-1, kWraps, "wraps"}, {-1, kGrid, "grid"}, {-1, kWraps | kGrid, "wraps, grid"}}, 400, 120},
        {22, {{0, kWraps | kGrid, "wraps, grid"}, {1, kWraps | kGrid, "wraps, grid"}, {2, kWraps | kGrid, "wraps, grid"},
              {3, kWraps | kGrid, "wraps, grid"}, {4, kWraps | kGrid, "wraps, grid"}, {5, kWraps | kGrid, "wraps, grid"}},
         400, 120}}},
  };
  return pages;
}

// The match is exact and case matters; a null or unknown name gives null.
const tagPage* FindPage(const char* name) {
  for (const tagPage& page : Pages())
    if (name && std::strcmp(page.name, name) == 0) return &page;
  return nullptr;
}

// Searches display, custom, data and hide attributes in that order and returns the first match, or
// null. When a text occurs more than once, the later attribute cannot be reached this way.
CAttributeBase* Named(CControlBase* control, UINT id) {
  CAttrList* groups[] = {control->GetDisplayAttributes(), control->GetCustomAttributes(), control->GetDataAttributes(),
                         control->GetHideAttributes()};
  for (CAttrList* group : groups)
    for (CAttrList::Node* node = group ? group->GetHeadNode() : nullptr; node; node = node->pNext)
      if (node->pItem->IsNamed(id)) return node->pItem;
  return nullptr;
}

// Writes the number in the attribute's own type, so one call serves double, bool and integer
// attributes. A control without the named attribute is left unchanged, with no message.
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
  // There must be as many colours as texts, as both lists describe the same three entries.
  list->SetListBackColors(colours);
}

// Content the controls would otherwise show empty, in the chosen language.
void RenderControlsSet3FillContent(CControlBase* control) {
  switch (control->GetType()) {
    // The cast below relies on these three types being text lists; another type must not be added
    // to this group unless it derives from the same base.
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
    // The alarm controls show the alarms of types 0 and 1: three of the five.
    case 21:
    case 22:
      SetNamed(control, kAlarmStartType, 0);
      SetNamed(control, kAlarmEndType, 1);
      break;
    case 23:
    case 24:
    case 33:
      // Reads the application's current project, so MakeCurrentProject has to run first; without a
      // project the control keeps the content it was created with.
      if (CProject* project = theApp.GetCurrentProject()) ShowSavingItems(*control, *project->GetHistoryDataMG());
      break;
    default: break;
  }
}

// Looks: the progress text (15), "Display" (26), the vertical bar (28), a transparent dial
// (32: 4) or its limit colours with "Display" (32: 10 + look), the dot size (37).
void ApplyLook(CControlBase* control, int look) {
  // Cells of a row share one control, and a look stays on it until another look overwrites it.
  // Returning here therefore keeps the previous look, not the default.
  if (look == kNoLook) return;
  switch (control->GetType()) {
    case 15: SetNamed(control, 7515, look); break;
    case 26: SetNamed(control, 7511, look); break;
    // The value of the look is not used here: any look turns the attribute on.
    case 28: SetNamed(control, 7500, 1); break;
    case 32:
      // Looks from 10 up carry two settings: 11 turns this attribute on and sets 7511 to 1, while
      // 0 and 4 turn it off.
      SetNamed(control, 7983, look >= 10 ? 1 : 0);
      if (look >= 10) SetNamed(control, 7511, look - 10);
      if (look == 4) {
        // The panel's own "Transparent" is the last of that text in Display.
        CAttributeBase* own = nullptr;
        // The loop has no early exit on purpose: own ends up as the last match, where Named would
        // return the first.
        for (CAttrList::Node* node = control->GetDisplayAttributes()->GetHeadNode(); node; node = node->pNext)
          if (node->pItem->IsNamed(7340)) own = node->pItem;
        // No other look turns this off again, so look 4 has to be the last cell of its row, as it
        // is in the page table.
        if (own) own->SetBool(1);
      }
      break;
    case 37: SetNamed(control, 7930, look); break;
    case 33: SetNamed(control, kDayCurveMode, look); break;
    case 24:
      // All four attributes are written each time, so no cell inherits from the one before.
      // kDateSearch | 2 is 6: the low two bits give size 2, bit 4 turns the date search on, and
      // title and table stay shown.
      SetNamed(control, kListButtonSize, look & 3);
      SetNamed(control, kListDateSearch, (look & kDateSearch) ? 1 : 0);
      SetNamed(control, kListDisplayTitle, (look & kNoTitle) ? 0 : 1);
      SetNamed(control, kListDisplayTable, (look & kNoTable) ? 0 : 1);
      break;
    case 22:
      // Both attributes are set for each look, so "plain" also clears what an earlier cell turned
      // on.
      SetNamed(control, kAlarmWraps, (look & kWraps) ? 1 : 0);
      SetNamed(control, kAlarmGrid, (look & kGrid) ? 1 : 0);
      break;
    default: break;
  }
}

void RenderControlsSet3DrawLabel(CGUIEXDC& surface, LPCSTR text, int x, int y, int width, int height) {
  const RECT area{x, y, x + width, y + height};
  surface.SetBrushColor(RGB(40, 40, 40));
  surface.SetFont("Arial", 9);
  surface.DrawText(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

// The extra 24 pixels hold the heading and the spacing. A 50-pixel control gets 74: its cell
// starts 12 below the row's top and is 58 high, which leaves 4 free before the next row.
int RowHeight(const tagRenderControlsSet3Row& row) { return row.height + 24; }

// What the history and alarm controls show: three data-saving items every 600 s and five
// alarms, the last two of types the controls leave out; names and texts in the UI language.
void AddHistoryAndAlarms(CProject& project) {
  // Picks the second column of the name tables below; any language other than Chinese gets the
  // English names.
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  CHistoryDataMG& history = *project.GetHistoryDataMG();
  history.SetInterval(600);
  const char16_t* const itemNames[][2] = {{u"Temperature", u"温度"}, {u"Pressure", u"压力"}, {u"Level", u"液位"}};
  for (int i = 0; i < 3; ++i) {
    auto item = std::make_unique<CHistoryDataNode>();
    item->SetName(CString(itemNames[i][chinese ? 1 : 0]));
    item->Info().dataType = 1;
    // The items take addresses 100, 101 and 102, and the next lines give them 0, 1 and 2 decimal
    // places so that the number formats differ.
    item->Info().address = 100 + i;
    item->Info().integerPlaces = 3;
    item->Info().decimalPlaces = i;
    // Ownership passes to the history table, so item must not be used after this line.
    history.AppendNode(std::move(item));
  }
  const char16_t* const alarmTexts[][2] = {{u"Temperature high", u"温度过高"}, {u"Pressure low", u"压力过低"},
                                           {u"Level high", u"液位过高"},       {u"Door open", u"门已打开"},
                                           {u"Fan stopped", u"风扇停止"}};
  // Belongs together with the range 0 to 1 that RenderControlsSet3FillContent sets: types 0, 1 and
  // 0 fall inside it, 5 and 6 outside.
  const int alarmTypes[] = {0, 1, 0, 5, 6};
  for (int i = 0; i < 5; ++i) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    alarm->Info().type = alarmTypes[i];
    alarm->Info().address = 100 + i;
    alarm->SetText(CString(alarmTexts[i][chinese ? 1 : 0]));
    project.GetAlarmDataMG()->AppendNode(std::move(alarm));
  }
}

// The current project of a page: the demo panel with an FX2N on its first port, the
// history and alarm tables filled; its first screen holds the page's controls.
CScreenBase* MakeCurrentProject(CProject& project) {
  // The device must be in place before it can be given a PLC, and the project is made current only
  // when its tables are filled. The caller has to clear the current project before its CProject is
  // destroyed.
  project.ReplaceDevice(kRenderControlsSet3DemoDevice);
  project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kRenderControlsSet3FX2N));
  project.AttachDevice();
  AddHistoryAndAlarms(project);
  theApp.SetCurrentProject(&project);
  return project.GetScreensList()->GetFirstScreen();
}

// Turns the outcome into the return code of the render functions: 0 when written, 1 after a
// message on stderr.
int WritePng(CGUIEXDC& surface, const char* png) {
  if (platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) return 0;
  std::fprintf(stderr, "tvx: cannot write %s\n", png);
  return 1;
}

}  // namespace

int RenderControlsTablePage(const char* png, const char* name) {
  const tagPage* page = FindPage(name);
  // An unknown page ends here, before a project or a DC exists that would need cleaning up.
  if (!page) return 1;
  CProject project;
  CScreenBase* screen = MakeCurrentProject(project);

  int height = kRenderControlsSet3Top + 10;
  // Counts every row of the table, even one whose control turns out not to be created; that one
  // leaves blank space at the bottom.
  for (const tagRenderControlsSet3Row& row : page->rows) height += RowHeight(row);
  // For controls-3 this is 170 + 5 * 180 + 10 = 1080, and for controls-5 it is 170 + 7 * 420 + 10
  // = 3120.
  const int width = kRenderControlsSet3LabelWidth + page->columns * page->cellWidth + 10;
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    // The inner block destroys the surface before the DC it was made from is released.
    CGUIEXDC surface(&reference, width, height);
    surface.Clear(RGB(250, 250, 250));
    struct tagOverlay {
      CControlBase* control;
      int bottom;
    };
    // Sample boxes are collected and drawn after all rows, because a box may be taller than its
    // row and would otherwise be painted over.
    std::vector<tagOverlay> overlays;
    int y = kRenderControlsSet3Top;
    for (const tagRenderControlsSet3Row& row : page->rows) {
      CControlBase* control = CreateControl(row.type, screen, 1, 0);
      if (!control) continue;
      control->SetX(0);
      control->SetY(0);
      control->SetWidth(row.width);
      control->SetHeight(row.height);
      RenderControlsSet3FillContent(control);
      screen->AddControl(control, 1);
      CString name;
      GetControlTypeName(control->GetType(), name);
      CString label;
      label.Format("%d %s", control->GetType(), name.GetString());
      RenderControlsSet3DrawLabel(surface, label.GetString(), 8, y + 10, kRenderControlsSet3LabelWidth - 10, 20);
      // A copy, since the page table is const and the default cells may be added to it.
      std::vector<tagCell> cells = row.cells;
      // With five columns the default is state -1 and then items 0 to 3 at most.
      if (cells.empty())
        for (int state = -1; state < control->GetItemCount() && state < page->columns - 1; ++state)
          cells.push_back({state, kNoLook});
      const int cellHeight = RowHeight(row) - 4;
      for (std::size_t i = 0; i < cells.size() && static_cast<int>(i) < page->columns; ++i) {
        const int x = kRenderControlsSet3LabelWidth + static_cast<int>(i) * page->cellWidth;
        ApplyLook(control, cells[i].look);
        control->SetCurrentItem(cells[i].state);
        CString heading;
        heading.Format(cells[i].state < 0 ? "-" : "%d", cells[i].state);
        // A caption replaces the look's number. Otherwise the last digit is shown, so look 12 in
        // state -1 reads "-  (2)", which hides the 10 that marks the limit colours.
        if (cells[i].caption) heading.AppendFormat("  %s", cells[i].caption);
        else if (cells[i].look != kNoLook) heading.AppendFormat("  (%d)", cells[i].look % 10);
        RenderControlsSet3DrawLabel(surface, heading.GetString(), x, y - 2, page->cellWidth, 14);
        // Each drawing on a cell of its own, so that nothing reaches into its neighbours.
        CGUIEXDC cell(&reference, page->cellWidth - 10, cellHeight - 12);
        cell.Clear(RGB(250, 250, 250));
        // The cell is a surface of its own, so the control is drawn at its origin and BltTo puts
        // it in place.
        control->DrawDesign(&cell, 0, 0);
        cell.BltTo(surface.GetDC(), x, y + 12);
      }
      control->SetCurrentItem(-1);
      // The row's lower edge is stored now because y moves on in the next line.
      if (control->HasOverlay()) overlays.push_back({control, y + RowHeight(row)});
      y += RowHeight(row);
    }
    // A sample box is placed on its screen; here it stands in the free cells beside its row.
    for (const tagOverlay& overlay : overlays) {
      RECT box{0, 0, 0, 0};
      overlay.control->LayoutOverlay(box, 0);
      const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
      // A control that lays out no box, or an empty one, is skipped before a surface of that size
      // is made.
      if (boxWidth <= 0 || boxHeight <= 0) continue;
      CGUIEXDC sample(&reference, boxWidth, boxHeight);
      overlay.control->DrawOverlayContent(&sample, boxWidth, boxHeight, 0);
      // The box starts 20 pixels into the second column and stands on the row's lower edge,
      // growing upwards. On controls-3 left is 170 + 180 + 20 = 370, so the row should use its
      // first cell only.
      const int left = kRenderControlsSet3LabelWidth + page->cellWidth + 20, top = overlay.bottom - boxHeight - 4;
      const RECT at{left, top, left + boxWidth, top + boxHeight};
      // Pixels in the key colour are not copied, so the sheet shows through around the box.
      sample.TransparentBltTo(surface.GetDC(), &at, CControlBase::kOverlayKeyColor);
    }
    result = WritePng(surface, png);
  }
  ReleaseDC(nullptr, reference.Detach());
  // The project is destroyed on return, and the application must not keep pointing at it.
  theApp.SetCurrentProject(nullptr);
  return result;
}

// Works in two passes: the first creates the controls and places them from left to right, which
// gives the page height, and the second draws them on a surface of that height.
int RenderAllControlsPage(const char* png) {
  constexpr int kPageWidth = 1500;
  constexpr int kCaption = 18;
  CProject project;
  CScreenBase* screen = MakeCurrentProject(project);
  struct tagPlaced {
    CControlBase* control;
    int x, y;
  };
  std::vector<tagPlaced> placed;
  int x = kGap, y = kGap, rowHeight = 0;
  for (int type = kFirstControlType; type <= kLastControlType; ++type) {
    int width = 0, height = 0;
    // Types without a sample size are not created at all and, like types the factory refuses, take
    // no place in the layout.
    CControlBase* control = GetSampleSize(type, width, height) ? CreateControl(type, screen, 1, 0) : nullptr;
    if (!control) continue;
    control->SetX(0);
    control->SetY(0);
    control->SetWidth(width);
    control->SetHeight(height);
    // The shape is given for the same rectangle as the size just set, and before the content is
    // filled in.
    GiveShape(*control, 0, 0, width, height);
    RenderControlsSet3FillContent(control);
    screen->AddControl(control, 1);
    // Room for the caption when the name is wider than the control.
    const int cellWidth = std::max(width, 150);
    // Starts a new line when the cell would pass x = 1488. Cells of 150 start at 12, 174 and so
    // on, so nine fit: the ninth ends at 1458 and a tenth would end at 1620.
    if (x + cellWidth > kPageWidth - kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    placed.push_back({control, x, y});
    x += cellWidth + kGap;
    // The tallest control of the line, with its caption, decides where the next line starts.
    rowHeight = std::max(rowHeight, kCaption + height);
  }
  // The last line has not been added to y by a wrap, so its height is added here.
  const int pageHeight = y + rowHeight + kGap;
  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    CGUIEXDC surface(&reference, kPageWidth, pageHeight);
    surface.Clear(RGB(250, 250, 250));
    for (const tagPlaced& at : placed) {
      CString name;
      GetControlTypeName(at.control->GetType(), name);
      CString label;
      label.Format("%d %s", at.control->GetType(), name.GetString());
      RenderControlsSet3DrawLabel(surface, label.GetString(), at.x, at.y, 150, kCaption);
      // The surface has exactly the control's size, so drawing beyond its bounds cannot reach the
      // neighbours.
      CGUIEXDC cell(&reference, at.control->GetWidth(), at.control->GetHeight());
      cell.Clear(RGB(250, 250, 250));
      at.control->DrawDesign(&cell, 0, 0);
      cell.BltTo(surface.GetDC(), at.x, at.y + kCaption);
    }
    result = WritePng(surface, png);
  }
  ReleaseDC(nullptr, reference.Detach());
  // As on the table pages, the pointer is cleared while the project still exists.
  theApp.SetCurrentProject(nullptr);
  return result;
}
