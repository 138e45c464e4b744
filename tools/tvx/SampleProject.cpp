#include "tools/tvx/SampleProject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "controls/ControlCurve.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "controls/ControlHistoryList.h"
#include "controls/CurveRecords.h"
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/FormulaDataList.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/FormulaDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "platform/win/CodePage.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "tools/tvx/ProjectFileTool.h"

namespace {

constexpr int kPort = 0;
constexpr int kGap = 10;
// Each control owns a run of registers and one of coils, wider than the widest value a
// control reads (a double word), so that no two controls share one.
constexpr int kRegistersPerControl = 16;
constexpr int kCoilsPerControl = 16;
constexpr int kFirstRegister = 100;
constexpr int kFirstCoil = 100;
// A sample every two seconds, so that a short simulated run already saves data.
constexpr DWORD kSavingInterval = 1;
constexpr UINT kCoilName = 7027;
constexpr int kPolygonType = 3;
constexpr UINT kAnswerRegisterName = 9322;
constexpr UINT kAnswerRegisterAddrName = 9323;
constexpr UINT kAnswerCoilName = 9324;
constexpr UINT kAnswerCoilAddrName = 9325;
constexpr int kAlarmListType = 22;
// The panel reads its clock from six registers in a row (year to second).
constexpr int kClockRegisters = 6;
constexpr UINT kWrapsDisplayName = 7783;

// A size at which each type shows what it is, its default texts whole in the editor's default
// fonts (14 points English, 16 Chinese): the word and page buttons' two words on one line,
// the alarm bar's time and message side by side, the alarm list's message under its time (the
// list wraps: beside the time it would need more than the smallest page leaves).
constexpr tagSampleSize kSizes[] = {
    {1, 120, 40},   {2, 120, 60},   {3, 120, 60},   {4, 60, 60},    {5, 120, 60},   {6, 120, 30},
    {7, 80, 60},    {8, 100, 40},   {9, 130, 40},   {10, 130, 40},  {11, 100, 40},  {12, 100, 40},
    {13, 100, 30},  {14, 100, 30},  {15, 150, 30},  {16, 150, 50},  {17, 60, 40},   {18, 80, 60},
    {19, 150, 30},  {20, 320, 220}, {21, 480, 30},  {22, 420, 150}, {23, 420, 250}, {24, 420, 250},
    {25, 150, 50},  {26, 150, 30},  {27, 160, 100}, {28, 150, 30},  {29, 120, 40},  {30, 60, 40},
    {31, 150, 36},  {32, 140, 140}, {33, 420, 250}, {34, 100, 30},  {35, 150, 40},  {36, 140, 140},
    {37, 120, 120}, {38, 120, 60},
};

// Where the next control goes: left to right, then the next row, then a new page, inside
// the part of the page where the model lets controls stand (the whole page on most models;
// below the status strip on the cloud cover). A control never reaches past that area: what
// the area leaves from its corner is the most it gets.
class CSampleLayout {
 public:
  CSampleLayout(CScreensList& screens, const RECT& area)
      : m_screens(screens),
        m_left(area.left),
        m_top(area.top),
        m_right(area.right + 1),
        m_bottom(area.bottom + 1),
        m_screen(screens.GetFirstScreen()),
        m_x(m_left + kGap),
        m_y(m_top + kGap) {}

  // The room an empty page leaves from its first corner.
  int RoomWidth() const { return m_right - m_left - kGap; }
  int RoomHeight() const { return m_bottom - m_top - kGap; }

  CScreenBase* Place(int& width, int& height, int& x, int& y) {
    if (m_x > m_left + kGap && m_x + width > m_right - kGap) NextRow();
    if (m_y > m_top + kGap && m_y + height > m_bottom - kGap) NewPage();
    x = m_x;
    y = m_y;
    width = std::min(width, m_right - x);
    height = std::min(height, m_bottom - y);
    m_x += width + kGap;
    m_rowHeight = std::max(m_rowHeight, height);
    return m_screen;
  }

 private:
  void NextRow() {
    m_x = m_left + kGap;
    m_y += m_rowHeight + kGap;
    m_rowHeight = 0;
  }
  void NewPage() {
    m_screen = m_screens.AddNewScreen();
    m_x = m_left + kGap;
    m_y = m_top + kGap;
    m_rowHeight = 0;
  }

  CScreensList& m_screens;
  int m_left;
  int m_top;
  int m_right;
  int m_bottom;
  CScreenBase* m_screen;
  int m_x;
  int m_y;
  int m_rowHeight = 0;
};

// The next free register and coil of port 0's PLC. Coils are taken from the internal relays
// where the PLC has them, so that buttons do not write to its inputs. Numbering starts where
// the PLC's own range does when that lies above the usual first address (a Modbus PLC that
// counts its holding registers from 40001).
class CAddressPool {
 public:
  explicit CAddressPool(CPLCBase& plc) : m_plc(plc) {
    m_registerType = plc.GetDefaultRegisterType();
    if (!plc.FindCoilTypeByName(&m_coilType, "M")) m_coilType = plc.GetDefaultCoilType();
    m_nextRegister = plc.FirstRegisterAddress(m_registerType, kFirstRegister);
    m_nextCoil = plc.FirstCoilAddress(m_coilType, kFirstCoil);
  }

  int Station() const { return m_plc.GetStation(); }
  int RegisterType() const { return m_registerType; }
  int CoilType() const { return m_coilType; }
  int TakeRegisters(int count) {
    const int first = m_nextRegister;
    m_nextRegister += count;
    return first;
  }
  int TakeCoils(int count) {
    const int first = m_nextCoil;
    m_nextCoil += count;
    return first;
  }

 private:
  CPLCBase& m_plc;
  int m_registerType = 0;
  int m_coilType = 0;
  int m_nextRegister = kFirstRegister;
  int m_nextCoil = kFirstCoil;
};

// Every Data attribute of that name takes the number.
void SetData(CControlBase& control, UINT nameId, int value) {
  for (CAttrList::Node* node = control.GetDataAttributes()->GetHeadNode(); node; node = node->pNext)
    if (node->pItem->IsNamed(nameId)) node->pItem->SetInt(value);
}

// The trend curve reads one register per channel.
void BindChannels(CControlBase& control, CAddressPool& pool) {
  auto* curve = dynamic_cast<CControlCurve*>(&control);
  if (!curve || !curve->GetCurveData()) return;
  tagCurveData data = *curve->GetCurveData();
  for (tagCurveChannel& channel : data.channels) {
    channel.port = kPort;
    channel.station = static_cast<WORD>(pool.Station());
    channel.dataType = static_cast<DWORD>(pool.RegisterType());
    channel.address = static_cast<DWORD>(pool.TakeRegisters(2));
  }
  curve->SetCurveData(data);
}

// Its own registers and coils for every control, whichever of them its type reads or
// writes: the main register and coil, the message box's answer, the curve's channels.
void BindAddresses(CControlBase& control, CAddressPool& pool) {
  control.SetCOMPort(kPort);
  control.SetPLCStation(pool.Station());
  control.SetRegisterType(pool.RegisterType());
  control.SetRegisterAddr(pool.TakeRegisters(kRegistersPerControl));
  SetData(control, kCoilName, pool.CoilType());
  control.SetCoilAddr(pool.TakeCoils(kCoilsPerControl));
  if (control.IsMessageBox()) {
    SetData(control, kAnswerRegisterName, pool.RegisterType());
    SetData(control, kAnswerRegisterAddrName, pool.TakeRegisters(1));
    SetData(control, kAnswerCoilName, pool.CoilType());
    SetData(control, kAnswerCoilAddrName, pool.TakeCoils(1));
  }
  BindChannels(control, pool);
}

// An alarm or a data-saving item reads one coil or one register of the pool's PLC.
template <typename Info>
void Watch(Info& info, CAddressPool& pool, bool coil) {
  info.port = kPort;
  info.station = pool.Station();
  info.dataType = coil ? 0 : 1;
  info.addressType = coil ? pool.CoilType() : pool.RegisterType();
  info.address = coil ? pool.TakeCoils(1) : pool.TakeRegisters(1);
}

void AddSavingItem(CHistoryDataMG& history, CAddressPool& pool) {
  history.SetInterval(kSavingInterval);
  auto item = std::make_unique<CHistoryDataNode>();
  item->SetName("Temperature");
  Watch(item->Info(), pool, false);
  item->Info().integerPlaces = 3;
  item->Info().decimalPlaces = 1;
  history.AppendNode(std::move(item));
}

void AddAlarm(CAlarmDataMG& alarms, CAddressPool& pool) {
  auto alarm = std::make_unique<CAlarmDataNode>();
  Watch(alarm->Info(), pool, true);
  alarm->Info().condition = 1;
  alarm->SetText("Temperature high");
  alarms.AppendNode(std::move(alarm));
}

// The sample's alarm again, with a text of its own, so that every alarm draws a picture of its
// own, on one of the coils after the sample's (a run of them, taken again in turn, so that
// any count stays within the PLC's coils).
void AddNumberedAlarm(CAlarmDataMG& alarms, const tagAlarmInfoNode& model, int number) {
  constexpr int kAlarmCoils = 1000;
  auto alarm = std::make_unique<CAlarmDataNode>();
  alarm->Info() = model;
  alarm->Info().address = model.address + number % kAlarmCoils;
  CString text;
  text.Format("Temperature high %d", number);
  alarm->SetText(text);
  alarms.AppendNode(std::move(alarm));
}

// Alarms and saved data carry the time: without a clock register their list dialogs refuse to
// close. An all-in-one model has its built-in clock set already; elsewhere the clock takes
// registers of its own from the PLC the sample's other addresses come from.
void SetClockRegister(CDeviceBase& device, CPLCBase& plc, CAddressPool& pool) {
  tagCommAddressRecord* clock = device.GetSystemRegister(CDeviceBase::kRtcControl);
  if (!clock || clock->IsSet()) return;
  clock->kind = CDeviceBase::kRtcControl;
  clock->port = kPort;
  clock->station = pool.Station();
  clock->type = pool.RegisterType();
  clock->index = pool.TakeRegisters(kClockRegisters);
  clock->protocolId = static_cast<WORD>(plc.GetProtocolId());
  if (device.GetSystemRegisterCount() <= CDeviceBase::kRtcControl)
    device.SetSystemRegisterCount(CDeviceBase::kRtcControl + 1);
}

void AddRecipe(CFormulaDataMG& recipes, CAddressPool& pool) {
  auto recipe = std::make_unique<CFormulaDataList>();
  recipe->SetName("Mixing");
  const char* const names[] = {"Speed", "Time"};
  for (const char* name : names) {
    tagFormulaVariable variable;
    std::copy_n(name, std::min<std::size_t>(std::char_traits<char>::length(name), tagFormulaVariable::kNameSize - 1),
                variable.name);
    variable.port = kPort;
    variable.station = static_cast<DWORD>(pool.Station());
    variable.dataType = kFormulaUnsignedWord;
    variable.addressType = static_cast<DWORD>(pool.RegisterType());
    variable.address = static_cast<DWORD>(pool.TakeRegisters(1));
    variable.integerPlaces = 4;
    recipe->AppendNode(new CFormulaDataNode(variable));
  }
  recipe->SetRecipeCount(3);
  recipe->InitShownRange();
  if (recipes.AddList(recipe.get())) recipe.release();
}

}  // namespace

bool GetSampleSize(int type, int& width, int& height) {
  for (const tagSampleSize& size : kSizes) {
    if (size.type != type) continue;
    width = size.width;
    height = size.height;
    return true;
  }
  return false;
}

void GiveShape(CControlBase& control, int x, int y, int width, int height) {
  if (control.GetType() != kPolygonType) return;
  const POINT points[] = {{x, y + height / 2}, {x + width / 2, y}, {x + width - 1, y + height / 2},
                          {x + width / 2, y + height - 1}};
  control.SetPathPoints(points, 4, 1);
}

// Each curve draws in the default colour of its row, the colour the channel dialog gives a
// row of that place: a channel a person adds then differs from the sample's ones.
void ShowSavingItems(CControlBase& control, const CHistoryDataMG& history) {
  tagHistoryCurveData curves;
  tagHistoryListData columns;
  for (int i = 0; i < history.GetCount(); ++i) {
    const CHistoryDataNode* item = history.GetNodeAt(i);
    tagHistoryCurveEntry curve;
    curve.nodeId = static_cast<DWORD>(item->Info().nodeId);
    curve.colour = GetCurveDefaultColor(i);
    curves.entries.push_back(curve);
    tagHistoryListEntry column;
    column.nodeId = curve.nodeId;
    column.colour = RGB(0, 0, 0);
    std::copy_n(item->GetName(), std::min<std::size_t>(std::strlen(item->GetName()), tagHistoryListEntry::kLongestTitle),
                column.title);
    columns.entries.push_back(column);
  }
  if (auto* curve = dynamic_cast<CControlHistoryCurve*>(&control)) curve->SetCurveData(curves);
  if (auto* day = dynamic_cast<CControlHistoryCurveDay*>(&control)) day->SetCurveData(curves);
  if (auto* list = dynamic_cast<CControlHistoryList*>(&control)) list->SetDetailData(columns);
}

int FillSampleProject(CProject& project) {
  CDeviceBase* device = project.GetDevice();
  CPLCBase* plc = device ? device->GetPLC(kPort) : nullptr;
  CScreensList* screens = project.GetScreensList();
  if (!plc || !screens) return 0;
  // New controls and the register pickers start on the project's default port: the one the
  // sample's controls use.
  device->SetSysParam(CDeviceBase::kDefaultComParam, kPort);
  CAddressPool pool(*plc);
  AddSavingItem(*project.GetHistoryDataMG(), pool);
  AddAlarm(*project.GetAlarmDataMG(), pool);
  SetClockRegister(*device, *plc, pool);
  AddRecipe(*project.GetFormulaDataMG(), pool);

  RECT area{};
  if (device->GetPlacementArea(&area) != 1)
    area = RECT{0, 0, static_cast<int>(device->GetWidth()) - 1, static_cast<int>(device->GetHeight()) - 1};
  CSampleLayout layout(*screens, area);
  for (const tagSampleSize& size : kSizes) {
    if (!HasControlClass(size.type)) continue;
    // Never below what the type needs on this model (its texts in the model's font sizes).
    std::unique_ptr<CControlBase> probe(CreateControl(size.type, screens->GetFirstScreen(), 1, 0));
    const int minWidth = probe->GetMinWidth();
    const int minHeight = probe->GetMinHeight();
    // A type that needs more than an empty page leaves cannot stand on this model: the
    // project check would refuse it at any size the page allows.
    if (minWidth > layout.RoomWidth() || minHeight > layout.RoomHeight()) {
      CString name;
      GetControlTypeName(size.type, name);
      std::fprintf(stderr, "tvx: the sample leaves out %s (type %d): it needs %dx%d, the page leaves %dx%d\n",
                   platform::AnsiToUtf8(name.GetString()).c_str(), size.type, minWidth, minHeight, layout.RoomWidth(), layout.RoomHeight());
      continue;
    }
    int width = std::max(minWidth, size.width);
    int height = std::max(minHeight, size.height);
    int x = 0, y = 0;
    CScreenBase* screen = layout.Place(width, height, x, y);
    CControlBase* control = CreateControl(size.type, screen, 1, 0);
    control->SetX(x);
    control->SetY(y);
    control->SetWidth(width);
    control->SetHeight(height);
    GiveShape(*control, x, y, width, height);
    BindAddresses(*control, pool);
    if (size.type == kAlarmListType) SetData(*control, kWrapsDisplayName, 1);
    ShowSavingItems(*control, *project.GetHistoryDataMG());
    screen->AddControl(control, 1);
  }
  for (int i = 0; i < screens->GetScreenCount(); ++i) {
    CScreenBase* screen = screens->GetScreenAt(i);
    CString name;
    name.Format("Controls %d", i + 1);
    screen->SetPageName(name);
    screen->ClearSelection(nullptr);
  }
  return 1;
}

int GrowSampleProject(CProject& project, int pages, int alarms) {
  CScreensList* screens = project.GetScreensList();
  CAlarmDataMG* table = project.GetAlarmDataMG();
  if (!screens || !table || table->GetCount() == 0) return 0;
  const int samplePages = screens->GetScreenCount();
  for (int i = samplePages; i < pages; ++i) {
    CScreenBase* screen = screens->DuplicateScreen(screens->GetScreenAt(i % samplePages));
    if (!screen) return 0;
    CString name;
    name.Format("Controls %d", i + 1);
    screen->SetPageName(name);
    screen->ClearSelection(nullptr);
  }
  const tagAlarmInfoNode model = table->GetNodeAt(0)->Info();
  for (int number = table->GetCount() + 1; number <= alarms; ++number) AddNumberedAlarm(*table, model, number);
  return 1;
}
