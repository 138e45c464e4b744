#include "datafeatures/AlarmDataMG.h"

#include "project/Project.h"

#include <algorithm>
#include <cstring>

#include "datafeatures/AddressedNodes.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "devices/plc/PLCAddressConvert.h"
#include "devices/plc/PLCBase.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/ParametersBase.h"
#include "project/DefaultAttributes.h"

namespace {

// The UI metric that turns a stored alarm font size (with factor 100) into its drawing size.
constexpr UINT kAlarmFontDivisorMetric = 2;
constexpr UINT kHeaderSize = 4;
// Backlight flag, history size, font name length and font size.
constexpr UINT kSettingsSize = 14;

}  // namespace

CAlarmDataMG::CAlarmDataMG() {
  const CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  SetFont(defaults.GetFontName(), defaults.GetFontSize());
}

CAlarmDataMG::~CAlarmDataMG() = default;

// Magic, count, the alarm records, then the table settings. The settings are read only as
// far as the record reaches, so a record cut short keeps the settings it does not hold.
// The count is bounded by the records the data holds.
int CAlarmDataMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  WORD magic = 0;
  WORD count = 0;
  if (!reader.ReadU16(magic) || magic != kMagic || !reader.ReadU16(count)) return 0;
  m_alarms.DeleteAll();
  const std::size_t records = m_alarms.LoadRecords(reader, count);
  // A count the data cannot hold means the record was cut inside the records: what would
  // follow them is not there.
  if (records < count) return static_cast<int>(reader.Position());
  INT backlight = 0;
  INT historySize = 0;
  WORD nameLength = 0;
  if (!reader.ReadI32(backlight)) return static_cast<int>(reader.Position());
  m_bBacklightOnAlarm = backlight;
  if (!reader.ReadI32(historySize)) return static_cast<int>(reader.Position());
  m_nHistorySize = historySize;
  if (!reader.ReadU16(nameLength)) return static_cast<int>(reader.Position());
  if (nameLength != 0) {
    if (reader.Remaining() == 0) return static_cast<int>(reader.Position());
    // A name longer than the data or than the field is cut; the size after it is still
    // found where the stored length says.
    const std::size_t stored = std::min<std::size_t>(nameLength, reader.Remaining());
    const BYTE* name = reader.Take(stored);
    SetFontName(reinterpret_cast<const char*>(name), stored);
  }
  INT fontSize = 0;
  if (reader.ReadI32(fontSize)) m_nFontSize = fontSize;
  return static_cast<int>(reader.Position());
}

int CAlarmDataMG::Save(BYTE* out, UINT capacity) {
  const std::size_t nameLength = static_cast<std::size_t>(m_strFontName.GetLength());
  const std::size_t needed = kHeaderSize + m_alarms.GetStoredSize() + kSettingsSize + nameLength;
  if (!out) return static_cast<int>(needed);
  if (capacity < needed) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU16(kMagic);
  writer.WriteU16(static_cast<WORD>(GetCount()));
  m_alarms.WriteRecords(writer);
  writer.WriteI32(m_bBacklightOnAlarm);
  writer.WriteI32(m_nHistorySize);
  writer.WriteU16(static_cast<WORD>(nameLength));
  writer.WriteBytes(m_strFontName.GetString(), nameLength);
  writer.WriteI32(m_nFontSize);
  return writer.Failed() ? 0 : static_cast<int>(writer.Size());
}

int CAlarmDataMG::Check(const CDeviceBase* device, CCompileError* errors) {
  return addressed_nodes::CheckAddresses(m_alarms.GetList(), device, errors, CCompileError::kAlarmEntry);
}

int CAlarmDataMG::HasOtherStation(int* station) { return addressed_nodes::HasOtherStation(m_alarms.GetList(), station); }

void CAlarmDataMG::ConvertAddresses(const CDeviceBase* device) { addressed_nodes::ConvertAddresses(m_alarms.GetList(), device); }

BOOL CAlarmDataMG::AppendNode(std::unique_ptr<CAlarmDataNode> node) {
  const CAlarmDataNode* last = m_alarms.Last();
  // A stored number may be the largest there is; the next one wraps rather than overflow.
  const INT number = last ? static_cast<INT>(static_cast<unsigned>(last->Info().number) + 1u) : 1;
  CAlarmDataNode* added = m_alarms.Append(node);
  if (added) added->Info().number = number;
  return added ? TRUE : FALSE;
}

BOOL CAlarmDataMG::InsertNode(std::unique_ptr<CAlarmDataNode> node, int index) {
  const CAlarmDataNode* added = m_alarms.Insert(node, index);
  Renumber();
  return added ? TRUE : FALSE;
}

BOOL CAlarmDataMG::CopyNode(int index, BOOL toEnd) {
  const CAlarmDataNode* added = m_alarms.Copy(index, toEnd != FALSE);
  Renumber();
  return added ? TRUE : FALSE;
}

BOOL CAlarmDataMG::RemoveNodeAt(int index) {
  const bool removed = m_alarms.Remove(index) != nullptr;
  Renumber();
  return removed ? TRUE : FALSE;
}

CAlarmDataNode* CAlarmDataMG::GetNodeAt(int index) const { return m_alarms.At(index); }

LPCSTR CAlarmDataMG::GetTextAt(int index) const {
  const CAlarmDataNode* alarm = GetNodeAt(index);
  if (!alarm || alarm->GetText()[0] == '\0') return nullptr;
  return alarm->GetText();
}

LPCSTR CAlarmDataMG::FindTextInTypeRange(int low, int high) const {
  LPCSTR found = nullptr;
  m_alarms.ForEach([&](const CAlarmDataNode& alarm) {
    const int type = alarm.Info().type;
    if (!found && type >= low && type <= high && alarm.GetText()[0] != '\0') found = alarm.GetText();
  });
  return found;
}

BOOL CAlarmDataMG::IsNodeInRange(int index, int low, int high) const {
  const CAlarmDataNode* alarm = GetNodeAt(index);
  if (!alarm) return FALSE;
  const int type = alarm->Info().type;
  return type >= low && type <= high ? TRUE : FALSE;
}

void CAlarmDataMG::GetDisplayFont(CString& name, float* size) const {
  name = m_strFontName;
  if (!size) return;
  // Before the metrics are set up there is no scale; the stored size is then drawn as is.
  int divisor = CParametersBase::GetInstance().GetUIParam(kAlarmFontDivisorMetric);
  if (divisor == 0) divisor = 100;
  *size = static_cast<float>(m_nFontSize) * 100.0f / static_cast<float>(divisor);
}

void CAlarmDataMG::GetFont(CString& name, int* size) const {
  name = m_strFontName;
  if (size) *size = m_nFontSize;
}

void CAlarmDataMG::SetFont(LPCSTR name, int size) {
  SetFontName(name ? name : "", name ? std::strlen(name) : 0);
  m_nFontSize = size;
}

void CAlarmDataMG::Renumber() {
  int number = 1;
  m_alarms.ForEach([&](CAlarmDataNode& alarm) { alarm.Info().number = number++; });
}

// The name ends at its first zero byte and never exceeds the field.
void CAlarmDataMG::SetFontName(const char* name, std::size_t length) {
  length = strnlen(name, std::min<std::size_t>(length, kMaxFontNameLength));
  m_strFontName = CString(name, static_cast<int>(length));
}

int CAlarmDataMG::Check(CProject* project, CCompileError* errors) {
  return Check(project ? static_cast<const CDeviceBase*>(project->GetDevice()) : nullptr, errors);
}

void CAlarmDataMG::ConvertAddresses(CProject* project) {
  if (project) ConvertAddresses(static_cast<const CDeviceBase*>(project->GetDevice()));
}
