#include "datafeatures/DataLinkMG.h"

#include "project/Project.h"

#include <bit>
#include <cstring>

#include "devices/DeviceBase.h"
#include "devices/compiler/CompileError.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

// The block is copied to and from records as it lies in memory.
static_assert(std::endian::native == std::endian::little);

CDataLinkMG::CDataLinkMG(CProject* project) : m_project(project) {}

CDataLinkMG::~CDataLinkMG() = default;

int CDataLinkMG::CountLinksInUse() const {
  int count = 0;
  for (const tagDataLinkItem& link : m_settings.links) {
    if (link.IsInUse()) ++count;
  }
  return count;
}

// A tagged record cut short is refused whole: half a block would leave links whose
// addresses came from whatever followed in memory.
int CDataLinkMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  DWORD tag = 0;
  if (!reader.ReadU32(tag) || tag != kTag) return 0;
  tagDataLinkBlock block{};
  if (!reader.ReadBytes(&block, sizeof(block))) return 0;
  m_settings = block;
  return static_cast<int>(reader.Position());
}

// Nothing is stored unless links are switched on and at least one is in use, so a project
// that only ever enabled the feature reopens with an empty table.
int CDataLinkMG::Save(BYTE* out, UINT capacity) {
  if (m_settings.enable != 1) return 0;
  m_settings.linkCount = static_cast<BYTE>(CountLinksInUse());
  if (m_settings.linkCount == 0) return 0;
  if (!out) return static_cast<int>(kRecordSize);
  if (capacity < kRecordSize) return 0;
  COMMON_EX::CByteWriter writer(out, capacity);
  writer.WriteU32(kTag);
  writer.WriteBytes(&m_settings, sizeof(m_settings));
  return static_cast<int>(writer.Size());
}

BOOL CDataLinkMG::CheckEnd(const CDeviceBase* device, const tagDataLinkItem& link, BOOL source) const {
  const int port = source ? link.srcPort : link.dstPort;
  const int type = source ? link.srcType : link.dstType;
  const int address = source ? link.srcAddress : link.dstAddress;
  if (link.varType != 0) return device->CheckRegisterAddress(port, type, address, nullptr);
  return device->CheckCoilAddress(port, type, address, nullptr);
}

// Every slot in use is tested: the dialog leaves links where the user put them, so the
// links in use need not be the first ones. A table switched off is not compiled into use
// and is not checked.
int CDataLinkMG::Check(CCompileError* errors, const CDeviceBase* device) {
  if (!device || m_settings.enable != 1) return 1;
  int result = 1;
  for (int slot = 0; slot < tagDataLinkBlock::kMaxLinks; ++slot) {
    const tagDataLinkItem& link = m_settings.links[slot];
    if (!link.IsInUse()) continue;
    if (!CheckEnd(device, link, TRUE)) {
      if (errors) errors->AddItem(CCompileError::kDataLinkSource, slot, nullptr, nullptr);
      result = 0;
    }
    if (!CheckEnd(device, link, FALSE)) {
      if (errors) errors->AddItem(CCompileError::kDataLinkDestination, slot, nullptr, nullptr);
      result = 0;
    }
  }
  return result;
}

tagDataLinkBlock* CDataLinkMG::GetSnapshot(BOOL refresh) {
  if (refresh) m_snapshot = m_settings;
  return &m_snapshot;
}

int CDataLinkMG::Check(CCompileError* errors) {
  return Check(errors, m_project ? static_cast<const CDeviceBase*>(m_project->GetDevice()) : nullptr);
}
