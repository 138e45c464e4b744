/*
 * Draws the two curve controls, types 20 and 23, in a list of named variants and saves them as one
 * PNG. Variants describes each row by label, type, size and an optional function that changes the
 * control; RenderCurvesPage creates the controls, runs those functions, adds up the sheet size and
 * then paints each row in up to three states. The history items must be in the project before the
 * functions run, because type 23 rows refer to them by node id. The project is the application's
 * current one for the length of the call and is cleared before it is destroyed.
 */
#include "tools/tvx/RenderCurves.h"

#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "controls/ControlCurve.h"
#include "controls/ControlParts.h"
#include "controls/ControlHistoryCurve.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlFactory.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

using COM_GUI_EX::CGUIEXDC;

namespace {

constexpr int kDemoDevice = 2020;  // 800 x 480
constexpr int kLabelWidth = 190;
constexpr int kCellGap = 16;
constexpr int kTop = 30;
// The columns show state -1 (no current item), 0 and 1.
constexpr int kMostStates = 3;
constexpr DWORD kInterval = 600;

struct tagVariant {
  const char* label;
  int type;
  int width, height;
  // May be empty, in which case the control is drawn as the factory made it.
  std::function<void(CControlBase&)> apply;
};

// The attribute named by the text (in either language) takes the number.
void SetNamed(CControlBase& control, UINT nameId, int value) {
  // Display, data and hide attributes are searched in this order and the first match takes the
  // value; custom attributes are not looked at. If no group has the name, nothing changes.
  CAttrList* groups[] = {control.GetDisplayAttributes(), control.GetDataAttributes(), control.GetHideAttributes()};
  for (CAttrList* group : groups) {
    CAttributeBase* attribute = control_parts::FindNamed(group, {nameId});
    if (!attribute) continue;
    // Bool attributes have a setter of their own; all other types are written as integers.
    if (attribute->GetType() == CAttributeBase::kTypeBool) attribute->SetBool(static_cast<SHORT>(value));
    else attribute->SetInt(value);
    return;
  }
}

constexpr UINT kZoomRate = 7881;
constexpr UINT kMode = 7739;
constexpr UINT kButtonSize = 7870;
constexpr UINT kDateSearch = 7882;
constexpr UINT kPauseButton = 7894;
constexpr UINT kCursorDisplay = 7886;
constexpr UINT kDynamicScale = 7813;

// Must be called for type 20 only, because of the cast. Each axis is read, given its new position
// and written back, so its other settings survive; an axis that cannot be read is left alone.
void CurveScales(CControlBase& control, int timeAtTop, int valueAtRight) {
  auto& curve = static_cast<CControlCurve&>(control);
  tagCurveScale scale;
  if (curve.GetAxisParams(scale, true)) {
    scale.position = timeAtTop;
    curve.SetAxisParams(scale, true);
  }
  // The same variable is filled again here, so nothing of the time axis carries over to the value
  // axis.
  if (curve.GetAxisParams(scale, false)) {
    scale.position = valueAtRight;
    curve.SetAxisParams(scale, false);
  }
}

void LegendUp(CControlBase& control) {
  auto& curve = static_cast<CControlCurve&>(control);
  // Works on a copy of the whole data and writes it back, so only the label position differs.
  tagCurveData data = *curve.GetCurveData();
  data.labelPos = 1;
  curve.SetCurveData(data);
}

// Every history curve shows the project's three items.
void HistoryEntries(CControlBase& control, CHistoryDataMG& history) {
  tagHistoryCurveData data;
  // COLORREF keeps red in the lowest byte, so these are red, blue and green in that order.
  const COLORREF colours[] = {0x0000FF, 0xFF0000, 0x00A000};
  // Stops at three, the number of colours, and earlier when the history holds fewer items.
  for (int i = 0; i < history.GetCount() && i < 3; ++i) {
    tagHistoryCurveEntry entry;
    // The entry refers to its item by id, so the items have to be in the history table by now.
    entry.nodeId = static_cast<DWORD>(history.GetNodeAt(i)->Info().nodeId);
    entry.colour = colours[i];
    data.entries.push_back(entry);
  }
  static_cast<CControlHistoryCurve&>(control).SetCurveData(data);
}

// The functions in the returned list hold a reference to history, which must therefore outlive the
// list.
std::vector<tagVariant> Variants(CHistoryDataMG& history) {
  // Wraps a change so that the curve gets its entries first and the change afterwards. The inner
  // function copies more, since the parameter is gone when the row is finally built; a null more
  // means entries only.
  auto history0 = [&history](std::function<void(CControlBase&)> more) {
    return [&history, more](CControlBase& control) {
      HistoryEntries(control, history);
      if (more) more(control);
    };
  };
  std::vector<tagVariant> variants = {
      {"20 fresh", 20, 320, 220, nullptr},
      {"20 legend up", 20, 320, 220, LegendUp},
      {"20 scales right, top", 20, 320, 220, [](CControlBase& c) { CurveScales(c, 1, 1); }},
      {"20 zoom 2", 20, 320, 220, [](CControlBase& c) { SetNamed(c, kZoomRate, 1); }},
      {"20 too small", 20, 140, 140, nullptr},
  };
  for (int mode = 0; mode <= 6; ++mode) {
    // Labels are stored as plain pointers, so they need static text; a string formatted in the
    // loop would be gone by the time the row is drawn.
    static const char* const kModes[] = {"23 mode 0", "23 mode 1", "23 mode 2", "23 mode 3",
                                         "23 mode 4", "23 mode 5", "23 mode 6"};
    // mode is captured by value because the function runs after the loop has ended.
    variants.push_back({kModes[mode], 23, 420, 250, history0([mode](CControlBase& c) { SetNamed(c, kMode, mode); })});
  }
  variants.push_back({"23 buttons M", 23, 420, 250, history0([](CControlBase& c) { SetNamed(c, kButtonSize, 1); })});
  variants.push_back({"23 buttons S, odd", 23, 420, 250, history0([](CControlBase& c) {
                        SetNamed(c, kMode, 1);
                        SetNamed(c, kButtonSize, 2);
                      })});
  variants.push_back({"23 buttons hidden, date", 23, 420, 250, history0([](CControlBase& c) {
                        SetNamed(c, kButtonSize, 3);
                        SetNamed(c, kDateSearch, 1);
                      })});
  variants.push_back({"23 date search", 23, 420, 250, history0([](CControlBase& c) { SetNamed(c, kDateSearch, 1); })});
  // Combines three settings that other rows show singly, so their effect on each other's layout
  // can be seen.
  variants.push_back({"23 date, pause, odd", 23, 420, 250, history0([](CControlBase& c) {
                        SetNamed(c, kMode, 1);
                        SetNamed(c, kDateSearch, 1);
                        SetNamed(c, kPauseButton, 1);
                      })});
  variants.push_back({"23 pause", 23, 420, 250, history0([](CControlBase& c) { SetNamed(c, kPauseButton, 1); })});
  static const char* const kCorners[] = {"23 cursor top left", "23 cursor top right", "23 cursor bottom left",
                                         "23 cursor bottom right"};
  // Corners count from 1 while the label array counts from 0, hence corner - 1. These rows are the
  // widest at 560 pixels and so set the column width for the whole sheet.
  for (int corner = 1; corner <= 4; ++corner) {
    variants.push_back({kCorners[corner - 1], 23, 560, 250, history0([corner](CControlBase& c) {
                          SetNamed(c, kMode, 4);
                          SetNamed(c, kCursorDisplay, corner);
                        })});
  }
  variants.push_back({"23 dynamic scale", 23, 420, 250,
                      history0([](CControlBase& c) { SetNamed(c, kDynamicScale, 1); })});
  // Without a function this curve gets no entries, unlike the other type 23 rows.
  variants.push_back({"23 too small", 23, 280, 180, nullptr});
  return variants;
}

void DrawLabel(CGUIEXDC& surface, LPCSTR text, int x, int y, int width, int height) {
  const RECT area{x, y, x + width, y + height};
  surface.SetBrushColor(RGB(40, 40, 40));
  surface.SetFont("Arial", 9);
  surface.DrawText(text, &area, COM_GUI_EX::GUIEX_ALIGN_LEFT, true);
}

// Adds three items at addresses 100 to 102 with 0, 1 and 2 decimal places; each node is handed
// over to the history table.
void AddHistoryItems(CHistoryDataMG& history) {
  history.SetInterval(kInterval);
  const char* const names[] = {"Temperature", "Pressure", "Level"};
  for (int i = 0; i < 3; ++i) {
    auto node = std::make_unique<CHistoryDataNode>();
    node->SetName(names[i]);
    tagHistoryDataNode& info = node->Info();
    info.dataType = 1;
    info.address = 100 + i;
    info.integerPlaces = 3;
    info.decimalPlaces = i;
    history.AppendNode(std::move(node));
  }
}

}  // namespace

int RenderCurvesPage(const char* png) {
  CProject project;
  project.ReplaceDevice(kDemoDevice);
  project.AttachDevice();
  AddHistoryItems(*project.GetHistoryDataMG());
  // Made current before the controls are created, so that code asking the application for its
  // project finds this one.
  theApp.SetCurrentProject(&project);
  CScreenBase* screen = project.GetScreensList()->GetFirstScreen();

  struct tagRow {
    CControlBase* control;
    const char* label;
  };
  std::vector<tagRow> rows;
  int widest = 0, height = kTop;
  // The list is a temporary that ends with the loop; the rows may keep the labels because those
  // are string literals.
  for (const tagVariant& variant : Variants(*project.GetHistoryDataMG())) {
    CControlBase* control = CreateControl(variant.type, screen, 1, 0);
    if (!control) continue;
    control->SetX(0);
    control->SetY(0);
    control->SetWidth(variant.width);
    control->SetHeight(variant.height);
    // Runs after the size is set and before the control joins the screen.
    if (variant.apply) variant.apply(*control);
    screen->AddControl(control, 1);
    rows.push_back({control, variant.label});
    widest = std::max(widest, variant.width);
    // With all 24 variants created, the sheet becomes 30 + 5700 + 24 * 16 = 6114 pixels high.
    height += variant.height + kCellGap;
  }
  const int cell = widest + kCellGap;
  // The widest variant gives cells of 560 + 16 = 576, so the sheet is 190 + 3 * 576 + 10 = 1928
  // wide.
  const int width = kLabelWidth + kMostStates * cell + 10;

  HDC desktop = GetDC(nullptr);
  CDC reference;
  reference.Attach(desktop);
  int result = 0;
  {
    // Lives in its own block so that it is gone before the reference DC is released.
    CGUIEXDC surface(&reference, width, height);
    surface.Clear(RGB(250, 250, 250));
    for (int state = -1; state < kMostStates - 1; ++state) {
      CString heading;
      heading.Format(state < 0 ? "-" : "%d", state);
      DrawLabel(surface, heading.GetString(), kLabelWidth + (state + 1) * cell, 6, cell, 18);
    }
    int y = kTop;
    for (const tagRow& row : rows) {
      CString name;
      GetControlTypeName(row.control->GetType(), name);
      CString label;
      // The label takes two lines, the variant and the type name, which is why its area is 40
      // high.
      label.Format("%s\n%s", row.label, name.GetString());
      DrawLabel(surface, label.GetString(), 8, y + 10, kLabelWidth - 10, 40);
      const int count = row.control->GetItemCount();
      // A control without items still gets its first column.
      for (int state = -1; state < count && state < kMostStates - 1; ++state) {
        row.control->SetCurrentItem(state);
        row.control->DrawDesign(&surface, kLabelWidth + (state + 1) * cell, y);
      }
      row.control->SetCurrentItem(-1);
      // Steps by the control's own height, while the sheet was measured with the variant's; a
      // variant function that changed the height would put the two out of step.
      y += row.control->GetHeight() + kCellGap;
    }
    if (!platform::WriteDcPng(surface.GetDC()->GetSafeHdc(), png)) {
      std::fprintf(stderr, "tvx: cannot write %s\n", png);
      result = 1;
    }
  }
  ReleaseDC(nullptr, reference.Detach());
  // Clears the pointer before the local project goes out of scope, also when the PNG could not be
  // written.
  theApp.SetCurrentProject(nullptr);
  return result;
}
