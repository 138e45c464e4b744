#include "tools/tvx/RenderAttributeDialogs.h"

#include <cstring>

#include "controls/ControlCurve.h"
#include "controls/CurveRecords.h"
#include "foundation/common/Language.h"
#include "platform/win/Collections.h"
#include "properties/DlgCoordinateParams.h"
#include "properties/DlgCurvesParams.h"
#include "properties/DlgCtrlDisplayVisibleSet.h"
#include "properties/DlgCtrlPermissionSet.h"
#include "properties/DlgTextList.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/ShownProject.h"

namespace {

// Three states of a tank level, each in its colour, and the error text.
bool RenderTextList(const std::string& png, bool plain) {
  CShownProject project;
  CStringArray texts;
  CDWordArray colours;
  const bool chinese = CLanguage::GetInstance().IsChinese() != 0;
  const char* states[] = {chinese ? "\xB5\xCD" : "Low", chinese ? "\xD6\xD0" : "Middle", chinese ? "\xB8\xDF" : "High"};
  const COLORREF shades[] = {0x00A000, 0x00A0E0, 0x0000C0};
  for (int i = 0; i < 3; ++i) {
    texts.Add(states[i]);
    colours.Add(plain ? 0 : shades[i]);
  }
  texts.Add(CLanguage::GetInstance().LoadText(CDlgTextList::kDefaultErrorText));
  colours.Add(CDlgTextList::kErrorColour);
  CDlgTextList dialog(&texts, &colours, nullptr);
  if (plain) dialog.SetPlainMode();
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

bool RenderAxis(const std::string& png, bool horizontal) {
  CShownProject project;
  tagCurveScale record;
  std::strcpy(record.unit, horizontal ? "s" : "mm");
  record.max = 100;
  record.min = 0;
  record.main = 10;
  record.sub = 2;
  record.displaySub = 1;
  record.position = horizontal ? 0 : 1;
  CDlgCoordinateParams dialog(nullptr, &record, horizontal, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

}  // namespace

bool RenderTextListDialog(const std::string& png) { return RenderTextList(png, false); }
bool RenderPlainTextListDialog(const std::string& png) { return RenderTextList(png, true); }
bool RenderHorizontalAxisDialog(const std::string& png) { return RenderAxis(png, true); }
bool RenderVerticalAxisDialog(const std::string& png) { return RenderAxis(png, false); }

// An enabled condition on COM2, station 3, the first coil type, address 12.
bool RenderDisplayConditionDialog(const std::string& png) {
  CShownProject project;
  BYTE record[8] = {1, 1, 3, 0, 12, 0, 0, 0};
  CDlgCtrlDisplayVisibleSet dialog(record, TRUE, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// Levels 1 and 3.
bool RenderPermissionDialog(const std::string& png) {
  BYTE value = 0x85;
  CDlgCtrlPermissionSet dialog(&value, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}

// A new curve on the first page: its three channels, the second renamed and turned into a bit
// channel on COM2.
bool RenderCurveChannelsDialog(const std::string& png) {
  CShownProject project;
  CControlCurve curve(project.Get().GetScreensList()->GetScreenAt(0), 1);
  tagCurveData data = *curve.GetCurveData();
  tagCurveChannel& bit = data.channels[1];
  std::strcpy(bit.name, CLanguage::GetInstance().IsChinese() ? "\xB1\xC3\xD4\xCB\xD0\xD0" : "Pump running");
  bit.port = 1;
  bit.varType = CDlgCurvesParams::kBitVarType;
  bit.dataType = 0;
  bit.minValue = -1;
  bit.maxValue = 2;
  CDlgCurvesParams dialog(&curve, &data, nullptr);
  dialog.InitModal(nullptr);
  return RenderModal(dialog, png);
}
