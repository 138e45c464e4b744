/*
 * Draws single data dialogs into PNG files over sample contents. A render function opens a
 * CEditedProject, puts the values to be shown into the project or into a local record, builds the
 * dialog and returns what RenderModal reports. Where a dialog is given a pointer to that data, the
 * project or record is declared before it and so outlives it. Sample texts are picked by the
 * interface language at the moment of the call, so the language has to be chosen before rendering.
 */
#include "tools/tvx/RenderDataDialogs.h"

#include <memory>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "datafeatures/dialogs/DlgAlarmLists.h"
#include "datafeatures/dialogs/DlgAlarmNodeEdit.h"
#include "datafeatures/dialogs/DlgHistoryDataLists.h"
#include "datafeatures/dialogs/DlgHistoryDataNodeEdit.h"
#include "datafeatures/dialogs/DlgAlarmPrinterSet.h"
#include "datafeatures/dialogs/DlgCustomPrintNodeVariable.h"
#include "datafeatures/dialogs/DlgHistoryDataTriggerEdit.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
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
  // The base class is constructed first, so Get() can already be used here. The screen list has to
  // exist by then, as its pointer is followed without a check.
  CEditedProject() { Get().SetActiveScreen(Get().GetScreensList()->GetFirstScreen()); }
};

bool Chinese() { return CLanguage::GetInstance().IsChinese() != 0; }

// Three alarms of two categories, the RTC control register on D300, as a plant's table holds
// them.
void AddSampleAlarms(CProject& project) {
  struct tagSample {
    int type;
    int priority;
    int dataType;
    int addressType;
    int address;
    int condition;
    // Bytes of the limit, lowest first: {100, 0, 0, 0} is 100, and {0x00, 0x00, 0x97, 0x42} is
    // 0x42970000, which is 75.5 when read as a 32-bit float.
    BYTE value[4];
    const char* english;
    const char* chinese;
  };
  // The Chinese texts are spelled as byte escapes, so the encoding of this source file cannot
  // alter them.
  const tagSample samples[] = {
      {1, 2, 0, kCoilY, 8, 0, {1, 0, 0, 0}, "Pump 1 overload", "1\xBA\xC5\xB1\xC3\xB9\xFD\xD4\xD8"},
      {2, 1, 1, kRegisterD, 100, 5, {100, 0, 0, 0}, "Tank level high", "\xD2\xBA\xCE\xBB\xB9\xFD\xB8\xDF"},
      {1, 3, 5, kRegisterD, 200, 2, {0x00, 0x00, 0x97, 0x42}, "Oil temperature high",
       "\xD3\xCD\xCE\xC2\xB9\xFD\xB8\xDF"},
  };
  CAlarmDataMG& alarms = *project.GetAlarmDataMG();
  for (const tagSample& sample : samples) {
    auto alarm = std::make_unique<CAlarmDataNode>();
    tagAlarmInfoNode& info = alarm->Info();
    info.type = sample.type;
    info.priority = static_cast<BYTE>(sample.priority);
    info.station = 1;
    info.dataType = sample.dataType;
    info.addressType = sample.addressType;
    info.address = sample.address;
    info.condition = sample.condition;
    for (int i = 0; i < 4; ++i) info.triggerValue[i] = sample.value[i];
    info.printSetting = 2;
    alarm->SetText(Chinese() ? sample.chinese : sample.english);
    // Ownership goes to the table here, so the move has to come after the last write through info
    // and after SetText.
    alarms.AppendNode(std::move(alarm));
  }
  // Without a record for port 2 the clock register is simply left out. The protocol number comes
  // from the project's device, and the cast keeps the braces from rejecting a narrowing
  // conversion.
  if (tagCommAddressRecord* rtc = project.GetPortRecord(2))
    *rtc = {2, 0, 1, kRegisterD, 300, static_cast<WORD>(project.GetDevice()->GetProtocolId(0)), 0};
}

// Three data saving items, the second with header-attached data, saved every 10 s while
// coil Y20 is on.
void AddSampleSavingItems(CProject& project) {
  struct tagSample {
    int dataType;
    int address;
    int integerPlaces;
    int decimalPlaces;
    const char* english;
    const char* chinese;
  };
  const tagSample samples[] = {
      {1, 500, 5, 0, "Temperature", "\xCE\xC2\xB6\xC8"},
      {5, 510, 5, 2, "Pressure", "\xD1\xB9\xC1\xA6"},
      {4, 520, 10, 0, "Flow", "\xC1\xF7\xC1\xBF"},
  };
  CHistoryDataMG& table = *project.GetHistoryDataMG();
  for (const tagSample& sample : samples) {
    auto node = std::make_unique<CHistoryDataNode>();
    tagHistoryDataNode& info = node->Info();
    info.station = 1;
    info.dataType = sample.dataType;
    info.addressType = kRegisterD;
    info.address = sample.address;
    info.integerPlaces = sample.integerPlaces;
    info.decimalPlaces = sample.decimalPlaces;
    node->SetName(Chinese() ? sample.chinese : sample.english);
    table.AppendNode(std::move(node));
  }
  table.SetInterval(10);
  CHistoryTitleExtraMG::HisTitleExtraNode entry;
  // Index 1 is the second sample, "Pressure". The extra entry refers to it by node id, so this has
  // to follow the loop that fills the table; reordering the samples would attach the header data
  // to another item.
  entry.key = table.GetNodeAt(1)->Info().nodeId;
  entry.port = 0;
  entry.station = 1;
  entry.dataType = 2;
  entry.address = 400;
  project.GetHistoryTitleExtraMG()->SetEntry(entry.key, &entry);
  using Trigger = CDlgHistoryDataTriggerEdit;
  // Pairs of parameter number and value. The first nine describe the trigger, whose value is split
  // into a low and a high part, here 1 and 0. The last two are parameters of the saving list
  // itself, and RenderSaveList relies on them for its mode and start/stop setting.
  const int condition[][2] = {{Trigger::kPortParam, 0},       {Trigger::kStationParam, 1}, {Trigger::kDataTypeParam, 0},
                              {Trigger::kTypeParam, kCoilY},  {Trigger::kAddressParam, 20}, {Trigger::kComparisonParam, 0},
                              {Trigger::kValueLowParam, 1},   {Trigger::kValueHighParam, 0}, {Trigger::kSetParam, 1},
                              {CDlgHistoryDataLists::kModeParam, 0}, {CDlgHistoryDataLists::kStartStopParam, 1}};
  for (const auto& parameter : condition) project.SetSystemParameter(parameter[0], parameter[1]);
  if (tagCommAddressRecord* rtc = project.GetPortRecord(2))
    *rtc = {2, 0, 1, kRegisterD, 300, static_cast<WORD>(project.GetDevice()->GetProtocolId(0)), 0};
}

}  // namespace

// The data saving settings: fixed time with start/stop control, three items.
bool RenderSaveList(const std::string& png) {
  CEditedProject project;
  AddSampleSavingItems(project.Get());
  CDlgHistoryDataLists dialog(&project.Get());
  return RenderModal(dialog, png);
}

// The second item, a Float with its header-attached data.
bool RenderSaveItem(const std::string& png) {
  CEditedProject project;
  AddSampleSavingItems(project.Get());
  // The dialog is handed the node held by the table, the one AddSampleSavingItems gave a header
  // entry, so the samples must be added first and the project must stay open until the dialog is
  // gone.
  CDlgHistoryDataNodeEdit dialog(project.Get().GetHistoryDataMG()->GetNodeAt(1));
  dialog.SetTitle(CLanguage::GetInstance().LoadText(11005));
  return RenderModal(dialog, png);
}

// The alarm table of three alarms, all shown.
bool RenderAlarmList(const std::string& png) {
  CEditedProject project;
  AddSampleAlarms(project.Get());
  CDlgAlarmLists dialog(&project.Get());
  return RenderModal(dialog, png);
}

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
  // The values shown come from the local record, not from a table of the project, so the fields
  // are filled before the dialog is built.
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
  // The value is stored as two 16-bit halves. As a 16-bit word -50 is 65536 - 50 = 65486 = 0xFFCE,
  // and the high half repeats the sign bit, so both together are 0xFFFFFFCE, which is -50 in 32
  // bits too.
  shown.SetSystemParameter(Dlg::kValueLowParam, 0xFFCE);
  shown.SetSystemParameter(Dlg::kValueHighParam, 0xFFFF);
  shown.SetSystemParameter(Dlg::kSetParam, 1);
  // The dialog takes no argument: the condition reaches it through the system parameters, so they
  // have to be written to the open project before this line.
  Dlg dialog;
  return RenderModal(dialog, png);
}

// The second alarm of the table: coil Y10 ON, high priority, printed with time.
bool RenderAlarmEditor(const std::string& png) {
  CEditedProject project;
  // A node on its own that is not added to the project's alarm table. The dialog gets its address,
  // so it is declared first.
  CAlarmDataNode alarm;
  tagAlarmInfoNode& info = alarm.Info();
  info.number = 2;
  info.type = 1;
  info.priority = 2;
  info.station = 1;
  info.addressType = kCoilY;
  // FX outputs are numbered in octal while the field holds the plain index: octal 10 is 8, hence
  // Y10.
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
  // A reference to the project's own table, not a copy, so that the set stored below is found by
  // the dialog, which gets the same table.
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
  // Copies at most sizeof set.title - 1 bytes, so a longer text is cut and the last byte of the
  // field is left untouched.
  for (size_t i = 0; i + 1 < sizeof set.title && title[i] != '\0'; ++i) set.title[i] = title[i];
  // The set goes in under the same key that it carries in its key field; change both together.
  table.SetSet(CAutoPrintMG::kAlarmPrinterKey, set);
  CDlgAlarmPrinterSet dialog;
  // The dialog is constructed without data, so the table has to be handed over before the modal
  // run starts.
  dialog.SetAutoPrintMG(&table);
  return RenderModal(dialog, png);
}
