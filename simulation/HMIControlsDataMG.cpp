/*
 * Turns the addresses a project uses into the simulated master's read plan, screen by screen.
 * CollectProject sets the project, the current screen and the first-screen flag, then gathers the
 * port records, the data-saving and alarm entries and the screen's controls. Each address becomes
 * a tagAddressItem, which AddRead plans as a coil or register read, on the wire or panel-internal.
 * A read made for a control is also recorded as one of its items, and one made for a record or
 * table entry can become a job of the logic.
 */
#include "simulation/HMIControlsDataMG.h"

#include <cstring>
#include <initializer_list>

#include "cloud/CurveChannelCount.h"
#include "controls/ControlCurve.h"
#include "controls/ControlPButton.h"
#include "controls/CurveRecords.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/OtherAttributes.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIExecuteLogicProcess.h"

namespace {

// Ids of the texts under which IntOf looks an attribute up, not attribute values.
constexpr UINT kCoilDiffText = 7329;
constexpr UINT kWriteCoilText = 7330;
constexpr UINT kWriteCoilAddressText = 7331;
constexpr UINT kVarTypeText = 7425;
constexpr UINT kRegisterDiffText = 7435;
constexpr UINT kWriteRegisterText = 7436;
constexpr UINT kWriteRegisterAddressText = 7437;
constexpr UINT kDisplayTypeText = 7650;
constexpr UINT kTextLengthText = 7653;

constexpr int kAnimationType = 18;
constexpr int kSaveModeParameter = 48;
constexpr int kSaveTriggerParameter = 49;

bool TypeIn(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

// A control keeps each attribute in one of its groups, and not every type in the same one
// ("Display Type" of a date-and-time display is among its own, not its data attributes).
int IntOf(CControlBase& control, UINT nameId, int fallback) {
  const LPCSTR name = CLanguage::GetInstance().LoadText(nameId);
  const CAttrList* groups[] = {control.GetDataAttributes(), control.GetCustomAttributes(),
                               control.GetDisplayAttributes(), control.GetOtherAttributes()};
  // The first group that knows the name wins, and a 0 found there is returned as it is; the
  // fallback serves only when no group has the attribute.
  for (const CAttrList* group : groups) {
    CAttributeBase* attribute = group != nullptr ? group->FindAttribute(name) : nullptr;
    if (attribute != nullptr) return attribute->GetInt();
  }
  return fallback;
}

// Narrows the settings to the item's field widths, so a port of -1 is stored as 255. A count left
// at 0 lets AddRead derive the width from the data type.
CHMIControlsDataMG::tagAddressItem Item(int port, int station, int dataType, int type, int address, int count = 0) {
  CHMIControlsDataMG::tagAddressItem item;
  item.port = static_cast<BYTE>(port);
  item.station = static_cast<BYTE>(station);
  item.dataType = static_cast<BYTE>(dataType);
  item.type = static_cast<BYTE>(type);
  item.address = static_cast<WORD>(address);
  item.count = static_cast<WORD>(count);
  return item;
}

}  // namespace

CHMIControlsDataMG& CHMIControlsDataMG::GetInstance() {
  static CHMIControlsDataMG instance;
  return instance;
}

CHMIControlsDataMG::CHMIControlsDataMG(CHMICommManager* master, CHMIExecuteLogicProcess* logic)
    : m_master(master), m_logic(logic) {}

CHMIControlsDataMG::~CHMIControlsDataMG() = default;

CHMICommManager& CHMIControlsDataMG::Master() const {
  return m_master != nullptr ? *m_master : CHMICommManager::GetInstance();
}

// A manager given its own master but no logic gets null here, and AddRead then registers no jobs;
// the shared logic is the default only beside the shared master.
CHMIExecuteLogicProcess* CHMIControlsDataMG::Logic() const {
  if (m_logic != nullptr) return m_logic;
  return m_master == nullptr ? &CHMIExecuteLogicProcess::GetInstance() : nullptr;
}

// The poll reads the runs of the shown screen only, so the project-wide port, data-saving and
// alarm addresses are planned again for each screen; otherwise they would stop being read after a
// page change.
void CHMIControlsDataMG::CollectProject(CProject* project) {
  m_project = project;
  CScreensList* screens = project != nullptr ? project->GetScreensList() : nullptr;
  if (screens == nullptr) return;
  bool first = true;
  for (int i = 0; i < screens->GetScreenCount(); ++i) {
    m_screen = screens->GetScreenAt(i);
    if (m_screen == nullptr) continue;
    // Null screens are passed over before this, so the flag goes to the first screen that exists,
    // even when that is not index 0. AddRead registers logic jobs under this flag alone.
    m_firstScreen = first;
    first = false;
    CollectPortItems();
    CollectDataSavingItems();
    CollectAlarmItems();
    for (auto* node = m_screen->GetControls().GetHead(); node; node = node->pNext) {
      CControlBase* control = node->pItem;
      if (control == nullptr || control->GetType() == 30 || control->IsShapeType()) continue;
      CollectControl(control);
      if (control->GetType() == kAnimationType) m_screen->AddAnimationArea(control);
    }
  }
  m_screen = nullptr;
  m_firstScreen = false;
}

// The order of the AddRead calls sets the item numbers the control reads by: the read address
// comes first and a separate write address second, while a trend curve gets one item per channel
// in channel order.
void CHMIControlsDataMG::CollectControl(CControlBase* control) {
  if (control->GetType() == 20) {
    for (int channel = 0; channel < GetCurveChannelCount(control); ++channel) {
      tagAddressItem item;
      if (GetCurveChannelAddress(control, channel, item)) AddRead(item, control);
    }
    return;
  }
  tagAddressItem read, write;
  if (!GetControlAddress(control, read, write)) return;
  AddRead(read, control);
  // GetControlAddress leaves the write item untouched when the control has no separate write
  // address, so the port tells whether there is one.
  if (write.port != kNoPort) AddRead(write, control);
}

// Returns 1 with the read address filled in, or 0 when the control has nothing to read. The write
// address is filled for types 8, 13 and 14 alone, when their difference attribute is not 0. Data
// type 0 marks a coil, any other value a register.
int CHMIControlsDataMG::GetControlAddress(CControlBase* control, tagAddressItem& read, tagAddressItem& write) {
  if (control == nullptr) return 0;
  CControlBase& c = *control;
  const int type = c.GetType();
  const int port = c.GetCOMPort();
  const int station = c.GetEffectiveStation();
  // The fallback is 1, since 0 would make AddRead plan a coil.
  const int varType = IntOf(c, kVarTypeText, 1);
  if (type == 8) {
    read = Item(port, station, 0, c.GetCoilType(), c.GetCoilAddr());
    if (IntOf(c, kCoilDiffText, 0))
      write = Item(port, station, 0, IntOf(c, kWriteCoilText, 0), IntOf(c, kWriteCoilAddressText, 0));
    return 1;
  }
  if (type == 9 || TypeIn(type, {29, 31, 32, 34, 36, 16, 25})) {
    read = Item(port, station, varType, c.GetRegisterType(), c.GetRegisterAddr());
    return 1;
  }
  if (type == 10) {
    auto* page = dynamic_cast<CControlPButton*>(control);
    // A page button reads a register for 1 and a coil for 2; with any other value, or when the
    // cast fails, it adds no read.
    const int concurrency = page != nullptr ? page->GetConcurrency() : 0;
    if (concurrency == 1) {
      read = Item(port, station, varType, c.GetRegisterType(), c.GetRegisterAddr());
      return 1;
    }
    if (concurrency == 2) {
      read = Item(port, station, 0, c.GetCoilType(), c.GetCoilAddr());
      return 1;
    }
    return 0;
  }
  if (TypeIn(type, {12, 17, 18})) {
    read = Item(port, station, 0, c.GetCoilType(), c.GetCoilAddr());
    return 1;
  }
  if (TypeIn(type, {13, 14})) {
    read = Item(port, station, varType, c.GetRegisterType(), c.GetRegisterAddr());
    if (IntOf(c, kRegisterDiffText, 0))
      write = Item(port, station, varType, IntOf(c, kWriteRegisterText, 0), IntOf(c, kWriteRegisterAddressText, 0));
    return 1;
  }
  if (type == 19) {
    // Two characters share a register, rounded up: a text length of 7 gives (7 + 1) / 2 = 4 words.
    // A display type other than 0 takes 6 words whatever the length. A length of 0 gives count 0,
    // which AddRead raises to 1.
    const int count = IntOf(c, kDisplayTypeText, 0) != 0 ? 6 : (IntOf(c, kTextLengthText, 0) + 1) / 2;
    read = Item(port, station, 1, c.GetRegisterType(), c.GetRegisterAddr(), count);
    return 1;
  }
  if (type == 37) {
    read = Item(port, station, 1, c.GetRegisterType(), c.GetRegisterAddr(), (IntOf(c, kTextLengthText, 0) + 1) / 2);
    return 1;
  }
  if (TypeIn(type, {15, 26, 28, 35})) {
    // The data type is fixed at 1, so these types read a single word even if they carry a variable
    // type attribute.
    read = Item(port, station, 1, c.GetRegisterType(), c.GetRegisterAddr());
    return 1;
  }
  return 0;
}

bool CHMIControlsDataMG::GetCurveChannelAddress(CControlBase* control, int channel, tagAddressItem& item) {
  if (channel < 0 || channel >= GetCurveChannelCount(control)) return false;
  auto* curve = dynamic_cast<CControlCurve*>(control);
  const tagCurveData* data = curve != nullptr ? curve->GetCurveData() : nullptr;
  if (data == nullptr) return false;
  const tagCurveChannel& settings = data->channels[static_cast<std::size_t>(channel)];
  item = Item(settings.port, settings.station, static_cast<int>(settings.varType), static_cast<int>(settings.dataType),
              static_cast<int>(settings.address));
  return true;
}

// Plans one read for the current screen, so m_screen and m_project must be set before the call.
// The control's item and the logic's job get the same converted range and the same run, so both
// look their values up under the addresses the run was planned with.
int CHMIControlsDataMG::AddRead(const tagAddressItem& item, CControlBase* control, int logicKind,
                                const void* logicItem) {
  CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  const bool word = item.dataType != 0;
  bool internal = false;
  // A port without a PLC entry is not asked for its internal types; its addresses are planned as
  // reads on the wire.
  if (device != nullptr && m_project->GetPortPLC(item.port) != nullptr) {
    internal = word ? device->IsPseudoRegisterType(item.port, item.type) != 0
                    : device->IsPseudoCoilType(item.port, item.type) != 0;
  }
  DWORD count = item.count;
  // Register types 3, 4, 5 and 7 take two words: type 4 at internal address 100 covers 100 to 101.
  // Coils and the other types take one.
  if (count == 0) count = word && TypeIn(item.dataType, {3, 4, 5, 7}) ? 2 : 1;
  DWORD first = item.address;
  CNumberGroup::tagNumberNode* run = nullptr;
  CHMICommManager& master = Master();
  if (word && internal) {
    run = master.AddLocalRegisterRead(m_screen, first, count);
  } else if (word) {
    // Wire reads use the device's own numbering, while internal ones keep the project's address.
    // Without a device the address passes unchanged. A negative result becomes 0 because a cast of
    // -1 to DWORD would give 4294967295.
    const int deviceAddress =
        device != nullptr ? device->GetRegisterDeviceAddress(item.port, item.type, item.address) : item.address;
    first = static_cast<DWORD>(deviceAddress < 0 ? 0 : deviceAddress);
    run = master.AddRegisterRead(m_screen, item.station, first, count);
  } else if (internal) {
    run = master.AddLocalCoilRead(m_screen, first, count);
  } else {
    const int deviceAddress =
        device != nullptr ? device->GetCoilDeviceAddress(item.port, item.type, item.address, 1) : item.address;
    first = static_cast<DWORD>(deviceAddress < 0 ? 0 : deviceAddress);
    run = master.AddCoilRead(m_screen, item.station, first, count);
  }
  if (control != nullptr) master.AddControlItem(control, item.station, internal ? 1 : 0, first, first + count - 1, run);
  CHMIExecuteLogicProcess* logic = Logic();
  // The same record comes by once per screen, so without the first-screen test a project of five
  // screens would register five jobs for one alarm.
  if (logicKind > 0 && logicItem != nullptr && m_firstScreen && logic != nullptr)
    logic->AddParameterJob(logicKind, logicItem, first, first + count - 1, master.GetMemory(), run);
  return 1;
}

void CHMIControlsDataMG::CollectPortItems() {
  for (int i = 0; i < 3; ++i) {
    const tagCommAddressRecord* record = m_project->GetPortRecord(i);
    // Of the three record slots, those with port -1 or a kind other than 0 and 2 are skipped. Kind
    // 0 reads one register for the page job, kind 2 six registers in a row for the clock job.
    if (record == nullptr || record->port == -1 || (record->kind != 0 && record->kind != 2)) continue;
    AddRead(Item(record->port, record->station, 1, record->type, record->index, record->kind == 0 ? 1 : 6), nullptr,
            record->kind == 0 ? CHMIExecuteLogicProcess::kJobPageRegister : CHMIExecuteLogicProcess::kJobClock, record);
  }
}

void CHMIControlsDataMG::CollectDataSavingItems() {
  if (m_project->GetSystemParameter(kSaveModeParameter) == 1) {
    int field[5];
    // Parameters 49 to 53 hold the trigger's port, station, data type, address type and address,
    // in the order Item takes them. The job's item is the whole history table; if that is null,
    // the read is still planned but no job is made.
    for (int i = 0; i < 5; ++i) field[i] = m_project->GetSystemParameter(kSaveTriggerParameter + i);
    AddRead(Item(field[0], field[1], field[2], field[3], field[4]), nullptr, CHMIExecuteLogicProcess::kJobTrigger,
            m_project->GetHistoryDataMG());
  }
  CHistoryDataMG* table = m_project->GetHistoryDataMG();
  for (int i = 0; table != nullptr && i < table->GetCount(); ++i) {
    const CHistoryDataNode* node = table->GetNodeAt(i);
    if (node == nullptr) continue;
    const tagHistoryDataNode& info = node->Info();
    // No count is given, so the entry's data type decides between a coil, one word and two words.
    AddRead(Item(info.port, info.station, info.dataType, info.addressType, info.address), nullptr,
            CHMIExecuteLogicProcess::kJobDataSaving, node);
  }
}

void CHMIControlsDataMG::CollectAlarmItems() {
  CAlarmDataMG* alarms = m_project->GetAlarmDataMG();
  for (int i = 0; alarms != nullptr && i < alarms->GetCount(); ++i) {
    const CAlarmDataNode* node = alarms->GetNodeAt(i);
    if (node == nullptr) continue;
    const tagAlarmInfoNode& info = node->Info();
    // The node itself goes along as the job's item, which ties the values read to this alarm. As
    // with data saving, data type 0 makes it a coil read.
    AddRead(Item(info.port, info.station, info.dataType, info.addressType, info.address), nullptr,
            CHMIExecuteLogicProcess::kJobAlarm, node);
  }
}
