// The logic worker's data saving and its CSV files: samples on a fixed interval or when the
// trigger condition becomes true, the saved-data file (appended per sample when asked for,
// and exported whole), the current page's address values, and their import.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls/CurveRecords.h"
#include "datafeatures/AlarmDataNode.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/FileHelpers.h"
#include "foundation/common/Language.h"
#include "foundation/common/SystemHelpers.h"
#include "platform/ui/Message.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "project/ControlBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "simulation/DataImportReader.h"
#include "simulation/HMICommManager.h"
#include "simulation/HMIControlsCommMG.h"
#include "simulation/HMIControlsDataMG.h"
#include "simulation/HMIExecuteDrawMG.h"
#include "simulation/HMIExecuteLogicProcess.h"
#include "simulation/LogicCondition.h"

namespace {

constexpr int kHMIExecuteLogicProcessSavingSaveModeParameter = 48;
constexpr int kTriggerTypeParameter = 51;
constexpr int kTriggerCompareParameter = 54;
constexpr int kThresholdLowParameter = 55;
constexpr int kThresholdHighParameter = 56;
constexpr UINT kFirstTypeName = 6601;
constexpr UINT kTimeText = 7858;
constexpr UINT kPageHeaderText = 714;
// Capacity of the arrays AreaNames passes to the device, which is told this limit in the same
// call.
constexpr int kMaxAreas = 64;

enum : int { kBeep = 30, kRealTimeCurve = 20, kDateTimeAscii = 19 };

// Joins two registers into 32 bits, low word first: the words 2 and 1 give 0x00010002, which is
// 65538. A missing word counts as 0, so a short read still yields a value.
DWORD Pair(const std::vector<WORD>& words) {
  const DWORD low = words.empty() ? 0 : words[0];
  const DWORD high = words.size() > 1 ? words[1] : 0;
  return low | high << 16;
}

// Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216.
float AsFloat(DWORD bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The format has to take exactly one double. Text beyond 63 characters is cut off by snprintf.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The area names of the port's PLC model, without its last entry, the panel's own area.
std::vector<std::string> AreaNames(const CDeviceBase& device, int port, bool coils) {
  int codes[kMaxAreas], extraA[kMaxAreas], extraB[kMaxAreas];
  char names[kMaxAreas][20] = {};
  const int count = coils ? device.GetCoilTypes(port, codes, names, extraA, extraB, kMaxAreas)
                          : device.GetRegisterTypes(port, codes, names, extraA, extraB, kMaxAreas);
  std::vector<std::string> out;
  // The position in the result is the area number that ItemLine and the import work with, so the
  // order must stay as the device gives it. A count of 0 or 1 yields an empty list.
  for (int i = 0; i + 1 < count; ++i) out.emplace_back(names[i]);
  return out;
}

// Empty fields between commas are kept so that later columns hold their place, but an empty last
// one is dropped: "a,,b" gives three fields and "a," gives one.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> out;
  std::string field;
  for (char c : text) {
    if (c != ',') {
      field += c;
      continue;
    }
    out.push_back(field);
    field.clear();
  }
  if (!field.empty()) out.push_back(field);
  return out;
}

}  // namespace

void CHMIExecuteLogicProcess::SetProject(CProject* project) {
  m_project = project;
  CLanguage& language = CLanguage::GetInstance();
  for (int i = 0; i < 6; ++i) m_typeNames[i] = language.LoadText(kFirstTypeName + static_cast<UINT>(i));
  m_timeName = language.LoadText(kTimeText);
  m_pageHeader = language.LoadText(kPageHeaderText);
  // Items and mode are reset before the null check, so that without a project no columns of an
  // earlier one remain.
  m_items.clear();
  m_triggerMode = 0;
  if (project == nullptr) return;
  m_triggerMode = project->GetSystemParameter(kHMIExecuteLogicProcessSavingSaveModeParameter) == 1 ? 1 : 0;
  m_triggerType = project->GetSystemParameter(kTriggerTypeParameter) & 0xFF;
  m_triggerCompare = project->GetSystemParameter(kTriggerCompareParameter) & 0xFF;
  // The threshold is stored as two 16-bit parameters: high 1 and low 2 make 0x00010002. The masks
  // keep a sign-extended low half from overwriting the high one.
  m_threshold = static_cast<DWORD>(project->GetSystemParameter(kThresholdHighParameter) & 0xFFFF) << 16 |
                static_cast<DWORD>(project->GetSystemParameter(kThresholdLowParameter) & 0xFFFF);
  CHistoryDataMG* table = project->GetHistoryDataMG();
  m_interval = table != nullptr ? (table->GetInterval() & 0xFFFF) : 0;
  for (int i = 0; table != nullptr && i < table->GetCount(); ++i) {
    const CHistoryDataNode* node = table->GetNodeAt(i);
    if (node == nullptr) continue;
    const tagHistoryDataNode& info = node->Info();
    tagSavingItem item;
    // One byte longer than the stored name and zeroed, so that a name filling its whole field is
    // still terminated.
    char name[tagHistoryDataNode::kNameSize + 1] = {};
    std::memcpy(name, info.name, tagHistoryDataNode::kNameSize);
    CString converted;
    LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(name, TRUE);
    WideToAnsiString(decoded != nullptr ? decoded : u"", converted);
    item.name = converted.GetString();
    item.dataType = info.dataType;
    item.decimals = info.decimalPlaces;
    // SavedDataLine pairs a record's values with these items by position, so this order has to
    // match the order in which the data-saving jobs were added.
    m_items.push_back(item);
  }
}

void CHMIExecuteLogicProcess::SetAutoSave(bool flag, const std::string& path) {
  std::lock_guard<std::mutex> hold(m_pathLock);
  m_autoSave = flag;
  m_autoSavePath = path;
}

// Decides whether this pass takes a sample, and moves its own state on as it does so; it must be
// called once per pass and not as a mere query.
bool CHMIExecuteLogicProcess::TakeSampleNow() {
  if (m_triggerMode == 1) {
    const ULONGLONG now = NowTick();
    // The first call only starts the 200 ms spacing; the trigger is not read yet.
    if (!m_triggerChecked) {
      m_triggerChecked = true;
      m_lastTriggerCheck = now;
      return false;
    }
    if (now - m_lastTriggerCheck < 200) return false;
    m_lastTriggerCheck = now;
    std::vector<WORD> words;
    if (m_triggerJob != nullptr) m_triggerJob->ReadValues(words);
    if (words.empty()) return false;
    // An unchanged trigger is not tested again, so a condition that stays true does not sample on
    // every pass. A change from one matching value to another does sample: with a condition of
    // above 10, the readings 12, 12, 13 give two samples. The very first reading has nothing to
    // compare with and goes straight to the test.
    if (m_hasPreviousTrigger && words == m_previousTrigger) return false;
    m_previousTrigger = words;
    m_hasPreviousTrigger = true;
    return logic_condition::Test(m_triggerType, m_triggerCompare, words, m_threshold);
  }
  const LONGLONG now = NowTime();
  // The first call marks the start of the interval and takes no sample. This path runs on the PC's
  // time and not on the logic time, so a change of the panel clock registers does not shift the
  // interval.
  if (m_lastSampleTime == 0) {
    m_lastSampleTime = now;
    return false;
  }
  if (now - m_lastSampleTime <= static_cast<LONGLONG>(m_interval)) return false;
  m_lastSampleTime = now;
  return true;
}

int CHMIExecuteLogicProcess::SampleDataSaving() {
  if (m_abort.load() != 0) return kAborted;
  if (m_project == nullptr || !TakeSampleNow()) return 0;
  return TakeSample();
}

int CHMIExecuteLogicProcess::TakeSample() {
  auto record = std::make_shared<tagDataSaveNode>();
  // UpdateLogicTime ran earlier in the same pass, so the stamp follows the panel clock when that
  // holds a valid date.
  record->time = m_logicTime.load();
  for (const auto& job : m_savingJobs) {
    if (m_abort.load() != 0) return kAborted;
    std::vector<WORD> words;
    job->ReadValues(words);
    const auto* item = static_cast<const CHistoryDataNode*>(job->definition);
    const int dataType = item != nullptr ? item->Info().dataType : -1;
    // A range that gave no words, or a data type outside 0 to 5, is saved as 0. Leaving the value
    // out would shift all following values into the wrong column.
    DWORD value = 0;
    if (!words.empty()) {
      if (dataType == 0) value = words[0] & 0xFF;
      if (dataType == 1 || dataType == 2) value = words[0];
      if (dataType >= 3 && dataType <= 5) value = Pair(words);
    }
    record->values.push_back(value);
  }
  if (m_savingJobs.empty()) return 0;
  AppendRecord(record);
  // The flag is copied and the lock released first, because AppendAutoSave takes the same lock and
  // std::mutex must not be locked twice by one thread.
  bool autoSave = false;
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    autoSave = m_autoSave;
  }
  if (autoSave) AppendAutoSave(*record);
  return 0;
}

void CHMIExecuteLogicProcess::AppendRecord(DataSaveRecord record) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_records.push_back(std::move(record));
  if (m_records.size() > kMaxRecords) {
    // The 20001st record triggers the trim and leaves the newest 17001.
    m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(kTrimCount));
    m_recordsTrimmed = true;
  }
}

const std::vector<CHMIExecuteLogicProcess::DataSaveRecord>& CHMIExecuteLogicProcess::GetDataSaveRecords() {
  std::lock_guard<std::mutex> guard(m_lock);
  // Normally only the records added since the last call are appended, and these are shared
  // pointers, so the samples themselves are not copied. A trim shifts the positions and makes a
  // full copy necessary.
  if (m_recordsTrimmed || m_recordSnapshot.size() > m_records.size()) {
    m_recordSnapshot = m_records;
    m_recordsTrimmed = false;
  } else {
    m_recordSnapshot.insert(m_recordSnapshot.end(),
                            m_records.begin() + static_cast<std::ptrdiff_t>(m_recordSnapshot.size()), m_records.end());
  }
  return m_recordSnapshot;
}

std::string CHMIExecuteLogicProcess::SavedDataHeader() const {
  std::string line = m_timeName;
  for (const tagSavingItem& item : m_items) line += "," + item.name;
  return line;
}

std::string CHMIExecuteLogicProcess::SavedDataLine(const tagDataSaveNode& record) const {
  char stamp[32] = {};
  const std::time_t time = static_cast<std::time_t>(record.time);
  std::tm local{};
  localtime_r(&time, &local);
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::string line = stamp;
  for (std::size_t i = 0; i < record.values.size(); ++i) {
    line += ",";
    // The comma is already written, so a value without a matching item or with an unknown type
    // leaves an empty column and the later ones stay under their headings.
    if (i >= m_items.size() || m_items[i].dataType < 0 || m_items[i].dataType > 5) continue;
    const tagSavingItem& item = m_items[i];
    const DWORD bits = record.values[i];
    const int places = std::max(0, item.decimals);
    char format[16];
    // Builds the format for the value: two decimal places give "%.2f". Negative settings were
    // raised to 0, since a minus sign would make the format invalid.
    std::snprintf(format, sizeof format, "%%.%df", places);
    // Floats already carry their fraction, so the decimal places only round them and the division
    // below is skipped.
    if (item.dataType == 5) {
      line += Printf(format, AsFloat(bits));
      continue;
    }
    double value = 0;
    // The stored bits are unsigned, so each type is cast back to its own width and sign before
    // scaling. Type 1 with bits 0xFF85 is -123, and with one decimal place it is written as -12.3.
    switch (item.dataType) {
      case 0:
        value = static_cast<std::int8_t>(bits & 0xFF);
        break;
      case 1:
        value = static_cast<std::int16_t>(bits & 0xFFFF);
        break;
      case 2:
        value = static_cast<std::uint16_t>(bits & 0xFFFF);
        break;
      case 3:
        value = static_cast<std::int32_t>(bits);
        break;
      default:
        value = bits;
        break;
    }
    for (int p = 0; p < places; ++p) value /= 10;
    line += Printf(format, value);
  }
  return line;
}

void CHMIExecuteLogicProcess::AppendAutoSave(const tagDataSaveNode& record) {
  std::string path;
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    path = m_autoSavePath;
  }
  if (path.empty()) return;
  // Only a new file gets the heading line. An existing one was left read-only by the previous
  // append and has to be made writable before the next line can go in.
  if (!FileExists(path.c_str())) {
    AppendLineToFile(path.c_str(), SavedDataHeader().c_str());
  } else {
    ClearFileReadOnly(path.c_str(), FALSE);
  }
  AppendLineToFile(path.c_str(), SavedDataLine(record).c_str());
  // Read-only between appends, so that nothing else writes into the running record.
  SetFileReadOnly(path.c_str());
}

void CHMIExecuteLogicProcess::PostDone(WPARAM which, DWORD error) {
  const HWND window = m_notifyWindow.load();
  if (window != nullptr) PostMessageA(window, UWM_SIM_EXPORT_DONE, which, static_cast<LPARAM>(error));
}

DWORD CHMIExecuteLogicProcess::WriteExportFile(const std::string& path, const std::string& text) {
  // Written whole beside the old file and put in its place only then: a folder that cannot
  // be written or a full disk leaves the last export as it was.
  platform::CAtomicFile file(platform::NativePath(path.c_str()));
  if (file.Open(0644) && file.Write(text.data(), text.size()) && file.Commit(true)) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  // A failure without a last error must still return non-zero, because 0 tells the window that the
  // file was written.
  return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

void CHMIExecuteLogicProcess::ExportSavedData() {
  std::string path;
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    path = m_exportPath;
  }
  std::vector<DataSaveRecord> records;
  {
    // Copies only the shared pointers under the lock; the slow formatting and writing then run
    // without holding up readers, and a trim meanwhile cannot free these records.
    std::lock_guard<std::mutex> guard(m_lock);
    records = m_records;
  }
  DWORD error = ERROR_SUCCESS;
  if (!path.empty()) {
    std::string text = SavedDataHeader() + "\r\n";
    for (const DataSaveRecord& record : records) text += SavedDataLine(*record) + "\r\n";
    error = WriteExportFile(path, text);
  }
  PostDone(kRequestSavedExport, error);
}

// Builds one address line of the page export. It returns an empty string for an address to be left
// out, so callers append the result unchecked. For station 1, area name D, address 100, type 2 and
// value 7 the line is "1,D100,", the type's name, then ",7,".
std::string CHMIExecuteLogicProcess::ItemLine(int port, int station, int dataType, int area, int address,
                                              const std::vector<WORD>& words) {
  CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  if (device == nullptr || m_project->GetPortPLC(port) == nullptr) return {};
  const bool internal = dataType == 0 ? device->IsPseudoCoilType(port, area) : device->IsPseudoRegisterType(port, area);
  // The panel's internal areas are left out of the export.
  if (internal) return {};
  // Packs the address into one number: station 1, type 2, area 3, address 100 gives
  // 0x0000000102030064. An address shown by several controls, or also used by an alarm, is thus
  // written once per export.
  const ULONGLONG key = static_cast<ULONGLONG>(static_cast<DWORD>(station)) << 32 |
                        (static_cast<DWORD>(dataType & 0xFF) << 24 | static_cast<DWORD>(area & 0xFF) << 16 |
                         static_cast<DWORD>(address & 0xFFFF));
  if (!m_exported.insert(key).second) return {};
  const std::vector<std::string> names = AreaNames(*device, port, dataType == 0);
  if (area < 0 || static_cast<std::size_t>(area) >= names.size()) return {};
  char text[160];
  const char* name = names[static_cast<std::size_t>(area)].c_str();
  // Some coil areas number their addresses in octal, so address 8 is written as 10 there. The
  // import passes the same octal marks to its reader.
  if (dataType == 0 && device->IsOctalCoilType(port, area)) {
    std::snprintf(text, sizeof text, "%d,%s%o,", station, name, static_cast<unsigned>(address));
  } else {
    std::snprintf(text, sizeof text, "%d,%s%d,", station, name, address);
  }
  std::string line = text;
  line += dataType >= 0 && dataType <= 5 ? m_typeNames[dataType] + "," : std::string(",");
  const DWORD first = words.empty() ? 0 : words[0];
  switch (dataType) {
    case 0:
      line += std::to_string(static_cast<std::int8_t>(first & 0xFF)) + ",";
      break;
    case 1:
      line += std::to_string(static_cast<std::int16_t>(first)) + ",";
      break;
    case 2:
      line += std::to_string(static_cast<std::uint16_t>(first)) + ",";
      break;
    case 3:
    case 4:
      line += std::to_string(static_cast<std::int32_t>(Pair(words))) + ",";
      break;
    case 5:
      line += Printf("%.3f,", AsFloat(Pair(words)));
      break;
    default:
      break;
  }
  return line + "\r\n";
}

void CHMIExecuteLogicProcess::AppendItemLines(CControlBase* control, std::string& text) {
  CHMIControlsCommNode* node = control->GetCommNode();
  if (node == nullptr) return;
  const int port = control->GetCOMPort(), station = control->GetEffectiveStation();
  // A curve has an address for each channel, and the channel number also selects the polled
  // values. Channels without an address are skipped.
  if (control->GetType() == kRealTimeCurve) {
    for (int channel = 0; channel < node->GetItemCount(); ++channel) {
      CHMIControlsDataMG::tagAddressItem item;
      if (!CHMIControlsDataMG::GetCurveChannelAddress(control, channel, item)) continue;
      std::vector<WORD> words;
      node->GetValues(channel, words);
      text += ItemLine(item.port, item.station, item.dataType, item.type, item.address, words);
    }
    return;
  }
  CHMIControlsDataMG::tagAddressItem read, write;
  if (!CHMIControlsDataMG::GetControlAddress(control, read, write)) return;
  std::vector<WORD> words;
  node->GetValues(0, words);
  // Each word gets a line of its own with type 1 and a rising address: three words from address
  // 200 give lines for 200, 201 and 202.
  if (control->GetType() == kDateTimeAscii) {
    for (std::size_t i = 0; i < words.size(); ++i)
      text += ItemLine(port, station, 1, read.type, read.address + static_cast<int>(i), {words[i]});
    return;
  }
  text += ItemLine(read.port, read.station, read.dataType, read.type, read.address, words);
}

void CHMIExecuteLogicProcess::AppendJobLines(int kind, std::string& text) {
  // Takes the lock that Tick holds during a pass. This works because RunRequests finishes the
  // export before it calls Tick; calling it from within a pass would deadlock.
  std::lock_guard<std::mutex> hold(m_jobLock);
  for (const auto& job : kind == kJobAlarm ? m_alarmJobs : m_savingJobs) {
    // The definition is cast by the kind of job below, so only kJobAlarm and kJobDataSaving may be
    // passed in.
    if (job->definition == nullptr) continue;
    std::vector<WORD> words;
    job->ReadValues(words);
    if (words.empty()) continue;
    if (kind == kJobAlarm) {
      const tagAlarmInfoNode& info = static_cast<const CAlarmDataNode*>(job->definition)->Info();
      text += ItemLine(info.port, info.station, info.dataType, info.addressType, info.address, words);
    } else {
      const tagHistoryDataNode& info = static_cast<const CHistoryDataNode*>(job->definition)->Info();
      text += ItemLine(info.port, info.station, info.dataType, info.addressType, info.address, words);
    }
  }
}

void CHMIExecuteLogicProcess::ExportCurrentPage() {
  std::string path;
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    path = m_exportPath;
  }
  CScreenBase* page = Screens().GetCurrentScreen();
  DWORD error = ERROR_SUCCESS;
  if (!path.empty()) {
    // The set of written addresses applies to one export; without the reset a second export would
    // leave out what the first one wrote.
    m_exported.clear();
    std::string text = m_pageHeader + "\r\n";
    bool alarms = false, history = false;
    for (auto* node = page != nullptr ? page->GetZOrder().GetHead() : nullptr; node; node = node->pNext) {
      CControlBase* control = node->pItem;
      if (control == nullptr || control->GetType() == kBeep || control->IsShapeType()) continue;
      const int type = control->GetType();
      // The loop only notes that such a control is on the page. The alarm and data-saving jobs are
      // added once after it, however many of these controls there are.
      alarms = alarms || type == 21 || type == 22;
      history = history || type == 23 || type == 24 || type == 33;
      AppendItemLines(control, text);
    }
    if (alarms) AppendJobLines(kJobAlarm, text);
    if (history) AppendJobLines(kJobDataSaving, text);
    error = WriteExportFile(path, text);
  }
  PostDone(kRequestPageExport, error);
}

void CHMIExecuteLogicProcess::ImportData() {
  std::string path;
  {
    std::lock_guard<std::mutex> hold(m_pathLock);
    path = m_importPath;
  }
  std::error_code error;
  // This overload reports failure through error instead of throwing, so a missing file just ends
  // the import. The size is checked before reading because the whole file goes into memory; the
  // limit is 50 MiB.
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxImportSize) return;
  CDeviceBase* device = m_project != nullptr ? m_project->GetDevice() : nullptr;
  if (device == nullptr) return;
  tagImportAreas areas;
  // The reader gets the same area, type and column texts that the page export writes, so the names
  // in the file can be matched to area numbers. Both area lists are those of port 0.
  areas.registerNames = AreaNames(*device, 0, false);
  areas.coilNames = AreaNames(*device, 0, true);
  for (std::size_t i = 0; i < areas.coilNames.size(); ++i)
    areas.coilOctal.push_back(device->IsOctalCoilType(0, static_cast<int>(i)) != 0);
  for (int i = 0; i < 6; ++i) areas.typeNames[i] = m_typeNames[i];
  const std::vector<std::string> columns = SplitAtCommas(m_pageHeader);
  for (std::size_t i = 0; i < 4 && i < columns.size(); ++i) areas.columnNames[i] = columns[i];
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<tagImportWrite> writes;
  CDataImportReader(std::move(areas)).ReadText(text.data(), text.size(), writes);
  CHMICommManager& master = Master();
  for (const tagImportWrite& write : writes) {
    if (write.dataType == 0) {
      // The reader's area and address are turned into the device's own address first; a negative
      // result means there is none, and that entry is skipped while the others go on. Type 0 goes
      // to the coils, the remaining types to the registers.
      const int address = device->GetCoilDeviceAddress(0, write.area, write.address, 1);
      if (address >= 0) master.QueueCoilWrite(write.station, address, write.count, write.value);
    } else {
      const int address = device->GetRegisterDeviceAddress(0, write.area, write.address);
      if (address >= 0) master.QueueRegisterWrite(write.station, address, write.count, write.value);
    }
  }
}
