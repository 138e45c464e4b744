#include "tools/tvx/RenderDataDialogs.h"

#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"
#include "datafeatures/dialogs/DlgAlarmPrinterSet.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"
#include "datafeatures/dialogs/DlgHistoryDataTriggerEdit.h"
#include "foundation/common/Language.h"
#include "project/ScreensList.h"
#include "tools/tvx/ShownProject.h"

namespace {

// FX2N's register D and coil Y.
constexpr int kRegisterD = 0;
constexpr int kCoilY = 1;

// A project whose first screen is the one being edited, as in the editor.
class CEditedProject : public CShownProject {
 public:
  CEditedProject() { Get().SetActiveScreen(Get().GetScreensList()->GetFirstScreen()); }
};

}  // namespace

// A Float on D100 with five integer and two decimal places.
bool RenderDataVariable(const std::string& png) {
  CEditedProject project;
  CCustomPrintNode::tagPrintLine record;
  record.station = 1;
  record.dataType = CDlgCustomPrintNodeVariable::kFloat;
  record.addressType = kRegisterD;
  record.address = 100;
  record.integerPlaces = 5;
  record.decimalPlaces = 2;
  CDlgCustomPrintNodeVariable dialog(&record);
  return RenderModal(dialog, png);
}

// A stored condition: D200 as a Signed Word, ">=" -50.
bool RenderSaveTrigger(const std::string& png) {
  CEditedProject project;
  CProject& shown = project.Get();
  using Dlg = CDlgHistoryDataTriggerEdit;
  shown.SetSystemParameter(Dlg::kPortParam, 0);
  shown.SetSystemParameter(Dlg::kStationParam, 1);
  shown.SetSystemParameter(Dlg::kDataTypeParam, Dlg::kSignedWord);
  shown.SetSystemParameter(Dlg::kTypeParam, kRegisterD);
  shown.SetSystemParameter(Dlg::kAddressParam, 200);
  shown.SetSystemParameter(Dlg::kComparisonParam, 5);
  shown.SetSystemParameter(Dlg::kValueLowParam, 0xFFCE);
  shown.SetSystemParameter(Dlg::kValueHighParam, 0xFFFF);
  shown.SetSystemParameter(Dlg::kSetParam, 1);
  Dlg dialog;
  return RenderModal(dialog, png);
}

// The second alarm of the table: coil Y10 ON, high priority, printed with time.
bool RenderAlarmEditor(const std::string& png) {
  CEditedProject project;
  CAlarmDataNode alarm;
  tagAlarmInfoNode& info = alarm.Info();
  info.number = 2;
  info.type = 1;
  info.priority = 2;
  info.station = 1;
  info.addressType = kCoilY;
  info.address = 8;
  info.triggerValue[0] = 1;
  info.printSetting = 2;
  // "1号泵过载" in the Chinese interface.
  alarm.SetText(CLanguage::GetInstance().IsChinese() ? "1\xBA\xC5\xB1\xC3\xB9\xFD\xD4\xD8" : "Pump 1 overload");
  CDlgAlarmNodeEdit dialog(&alarm);
  dialog.SetTitle(CLanguage::GetInstance().IsChinese() ? "\xB1\xE0\xBC\xAD\xB1\xA8\xBE\xAF" : "Edit Alarm");
  return RenderModal(dialog, png);
}

// The alarm printer in use on COM2 at 19200 baud for alarm types 1 to 20.
bool RenderAlarmPrinter(const std::string& png) {
  CEditedProject project;
  CAutoPrintMG& table = *project.Get().GetAutoPrintMG();
  CAutoPrintMG::tagAutoPrintNode set;
  set.key = CAutoPrintMG::kAlarmPrinterKey;
  set.port = 1;
  set.baudRate = 19200;
  set.dataBits = 8;
  set.printerType = 1;
  set.firstAlarmType = 1;
  set.lastAlarmType = 20;
  const char* title = CLanguage::GetInstance().LoadText(12700);
  for (size_t i = 0; i + 1 < sizeof set.title && title[i] != '\0'; ++i) set.title[i] = title[i];
  table.SetSet(CAutoPrintMG::kAlarmPrinterKey, set);
  CDlgAlarmPrinterSet dialog;
  dialog.SetAutoPrintMG(&table);
  return RenderModal(dialog, png);
}
