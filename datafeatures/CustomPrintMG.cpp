#include "datafeatures/CustomPrintMG.h"

#include "project/Project.h"

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

void ReadSettings(CByteReader& reader, CCustomPrintMG::tagPrintSettings& settings) {
  reader.ReadU8(settings.enabled);
  reader.ReadU8(settings.eventCount);
  reader.ReadU8(settings.printerType);
  reader.ReadU8(settings.port);
  reader.ReadU32(settings.baudRate);
  reader.ReadU8(settings.dataBits);
  reader.ReadU8(settings.parity);
  reader.ReadU8(settings.stopBits);
  reader.ReadU8(settings.reserved);
}

void WriteSettings(CByteWriter& writer, const CCustomPrintMG::tagPrintSettings& settings) {
  writer.WriteU8(settings.enabled);
  writer.WriteU8(settings.eventCount);
  writer.WriteU8(settings.printerType);
  writer.WriteU8(settings.port);
  writer.WriteU32(settings.baudRate);
  writer.WriteU8(settings.dataBits);
  writer.WriteU8(settings.parity);
  writer.WriteU8(settings.stopBits);
  writer.WriteU8(settings.reserved);
}

BOOL CheckAddress(const CDeviceBase& device, BOOL isBit, int port, int type, int address) {
  return isBit ? device.CheckCoilAddress(port, type, address, nullptr)
               : device.CheckRegisterAddress(port, type, address, nullptr);
}

}  // namespace

CCustomPrintMG::CCustomPrintMG(CProject* project) : m_pProject(project) {}

CCustomPrintMG::~CCustomPrintMG() = default;

int CCustomPrintMG::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  DWORD tag = 0;
  if (!reader.ReadU32(tag) || tag != kTag || !reader.CanRead(kHeaderSize - sizeof(tag))) return 0;
  ReadSettings(reader, m_settings);
  m_events.clear();
  std::size_t position = reader.Position();
  for (int i = 0; i < m_settings.eventCount; ++i) {
    auto node = std::make_unique<CCustomPrintNode>(m_pProject, nullptr);
    const int used = node->Load(data + position, static_cast<UINT>(length - position));
    // Events after a damaged block cannot be found again: the block's own length is not
    // trusted, so stop rather than read every later event from the same place.
    if (used <= 0) break;
    m_events.push_back(std::move(node));
    position += static_cast<std::size_t>(used);
  }
  return static_cast<int>(position);
}

int CCustomPrintMG::Save(BYTE* out, UINT capacity) {
  if (m_events.empty()) return 0;
  const std::size_t size = kHeaderSize + CCustomPrintNode::kBlockSize * m_events.size();
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  CByteWriter writer(out, capacity);
  writer.WriteU32(kTag);
  WriteSettings(writer, m_settings);
  std::size_t position = writer.Size();
  for (const auto& node : m_events) {
    position += static_cast<std::size_t>(node->Save(out + position, static_cast<UINT>(capacity - position)));
  }
  return static_cast<int>(position);
}

CCustomPrintNode* CCustomPrintMG::GetNode(int index) const {
  return IsInside(index) ? m_events[static_cast<std::size_t>(index)].get() : nullptr;
}

void CCustomPrintMG::InsertNode(CCustomPrintNode* node, int index) {
  if (!node) return;
  std::unique_ptr<CCustomPrintNode> owned(node);
  if (index < 0 || index > GetCount()) {
    m_events.push_back(std::move(owned));
    return;
  }
  m_events.insert(m_events.begin() + index, std::move(owned));
}

void CCustomPrintMG::DuplicateNode(int index, BOOL append) {
  if (!IsInside(index)) return;
  InsertNode(GetNode(index)->Clone(), append ? -1 : index);
}

void CCustomPrintMG::RemoveNode(int index) {
  if (IsInside(index)) m_events.erase(m_events.begin() + index);
}

void CCustomPrintMG::UpdateHeaderCount() {
  const std::size_t count = m_events.size();
  m_settings.eventCount = static_cast<BYTE>(count > 255 ? 255 : count);
  m_settings.enabled = count > 0 ? 1 : 0;
}

int CCustomPrintMG::CheckAddresses(CCompileError* errors, const CDeviceBase* device) const {
  if (!device) return 1;
  int result = 1;
  for (int i = 0; i < GetCount(); ++i) {
    const CCustomPrintNode::tagPrintEvent& event = m_events[static_cast<std::size_t>(i)]->GetRecord();
    if (!CheckAddress(*device, event.dataType == 0, event.port, event.addressType, event.address)) {
      result = 0;
      if (errors) errors->AddItem(CCompileError::kCustomPrintTrigger, i, nullptr, nullptr);
    }
    for (int j = 0; j < CCustomPrintNode::kLineCount; ++j) {
      const CCustomPrintNode::tagPrintLine& line = event.lines[j];
      if (!(line.flags & CCustomPrintNode::kHasVariable)) continue;
      if (CheckAddress(*device, line.dataType == 0, line.port, line.addressType, line.address)) continue;
      result = 0;
      if (errors) errors->AddItem(CCompileError::kCustomPrintDetail, (j << 16) | i, nullptr, nullptr);
    }
  }
  return result;
}

int CCustomPrintMG::Check(CCompileError* errors) const {
  return CheckAddresses(errors, m_pProject ? m_pProject->GetDevice() : nullptr);
}
