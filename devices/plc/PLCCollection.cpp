#include "devices/plc/PLCCollection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/plc/PLCActAddress.h"
#include "devices/plc/PLCFX1N.h"
#include "devices/plc/PLCFX2N.h"
#include "devices/plc/PLCFX3.h"
#include "devices/plc/PLCJVQF1C100S.h"
#include "foundation/common/Language.h"

namespace {

constexpr char kSection[] = "PLC";
constexpr char kLastSelectedKey[] = "LastSelected";

struct ListedModel {
  int protocolId;
  UINT textId;  // 0: the fixed name below
  const char* fixedName;
};

const ListedModel kListedModels[] = {
    {1000, 0, "Corvane PLC"}, {9000, 10119, nullptr}, {9001, 10118, nullptr}, {9002, 10117, nullptr},
    {2000, 10120, nullptr},   {2001, 10121, nullptr}, {2002, 10122, nullptr},
};
constexpr int kListedModelCount = sizeof(kListedModels) / sizeof(kListedModels[0]);

std::unique_ptr<CPLCCollection> g_instance;

std::unique_ptr<CPLCBase> MakeFamily(int protocolId) {
  switch (protocolId) {
    case 1000:
      return std::make_unique<CPLCJVQF1C100S>();
    case 2000:
      return std::make_unique<CPLCFX1N>();
    case 2001:
      return std::make_unique<CPLCFX2N>();
    case 2002:
      return std::make_unique<CPLCFX3>();
    case 9000:
    case 9001:
    case 9002: {
      auto modbus = std::make_unique<CPLCActAddress>();
      modbus->SetProtocolId(protocolId);
      return modbus;
    }
    default:
      return nullptr;
  }
}

void CopyOut(LPSTR buffer, int size, const char* text) {
  if (buffer && size > 0) std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
}

}  // namespace

CPLCCollection& CPLCCollection::GetInstance() {
  if (!g_instance) g_instance = std::make_unique<CPLCCollection>();
  return *g_instance;
}

void CPLCCollection::DeleteInstance() { g_instance.reset(); }

CPLCCollection::CPLCCollection()
    : m_profile(GetApplicationProfilePath()), m_pSlots(std::make_unique<tagSlot[]>(kCapacity)) {
  std::memset(m_pSlots.get(), 0, sizeof(tagSlot) * kCapacity);
  m_nListedCount = kListedModelCount < kCapacity ? kListedModelCount : kCapacity;
  for (int i = 0; i < m_nListedCount; ++i) {
    const ListedModel& model = kListedModels[i];
    tagSlot& slot = m_pSlots[static_cast<std::size_t>(i)];
    slot.protocolId = model.protocolId;
    const char* name = model.textId ? CLanguage::GetInstance().LoadText(model.textId) : model.fixedName;
    CopyOut(slot.name, kNameSize, name);
    CopyOut(slot.secondName, kNameSize, slot.name);
  }
}

CPLCCollection::~CPLCCollection() = default;

std::unique_ptr<CPLCBase> CPLCCollection::CreatePLC(int protocolId) const {
  std::unique_ptr<CPLCBase> plc = MakeFamily(protocolId);
  if (plc) plc->SetDefaultTypes();
  return plc;
}

std::unique_ptr<CPLCBase> CPLCCollection::CreatePLCByName(LPCSTR name) const { return CreatePLC(FindIdByName(name)); }

int CPLCCollection::FindIdByName(LPCSTR name) const {
  if (!name) return 0;
  for (int i = 0; i < m_nListedCount; ++i) {
    if (std::strcmp(m_pSlots[static_cast<std::size_t>(i)].name, name) == 0) return m_pSlots[static_cast<std::size_t>(i)].protocolId;
  }
  return 0;
}

LPCSTR CPLCCollection::GetName(int protocolId) const {
  for (int i = 0; i < m_nListedCount; ++i) {
    if (m_pSlots[static_cast<std::size_t>(i)].protocolId == protocolId) return m_pSlots[static_cast<std::size_t>(i)].name;
  }
  return nullptr;
}

BOOL CPLCCollection::GetNext(int* protocolId, LPSTR name, LPSTR secondName, int size) {
  if (m_nCursor >= m_nListedCount) return FALSE;
  const tagSlot& slot = m_pSlots[static_cast<std::size_t>(m_nCursor++)];
  if (protocolId) *protocolId = slot.protocolId;
  CopyOut(name, size, slot.name);
  CopyOut(secondName, size, slot.secondName);
  return TRUE;
}

int CPLCCollection::GetLastSelected() const {
  char value[32] = {};
  m_profile.GetString(kSection, kLastSelectedKey, value, sizeof value, "0");
  return std::atoi(value);
}

void CPLCCollection::SetLastSelected(int position) const {
  char value[16];
  std::snprintf(value, sizeof value, "%d", position);
  m_profile.WriteString(kSection, kLastSelectedKey, value);
}
