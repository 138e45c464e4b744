#include "datafeatures/FormulaDataMG.h"

#include "project/Project.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "datafeatures/FormulaDataList.h"
#include "devices/compiler/CompileError.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

CFormulaDataMG::CFormulaDataMG() = default;

CFormulaDataMG::~CFormulaDataMG() { m_lists.DeleteAll(); }

int CFormulaDataMG::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  WORD magic = 0;
  WORD count = 0;
  if (!reader.ReadU16(magic) || magic != kMagic || !reader.ReadU16(count)) return 0;
  m_lists.DeleteAll();
  std::size_t position = reader.Position();
  for (WORD i = 0; i < count; ++i) {
    auto* list = new CFormulaDataList;
    const int used = list->Load(data + position, static_cast<UINT>(length - position));
    // A refused recipe ends the table: the bytes after it are not a recipe we can place.
    if (used <= 0) {
      delete list;
      break;
    }
    m_lists.AddTail(list);
    position += static_cast<std::size_t>(used);
  }
  // The recipe pages create a first, empty recipe on opening; alone it is no table.
  if (m_lists.GetCount() == 1 && m_lists.GetHead()->pItem->GetNodeCount() == 0) m_lists.DeleteAll();
  return static_cast<int>(position);
}

int CFormulaDataMG::Save(BYTE* out, UINT capacity) {
  if (!out) {
    ULONGLONG size = kHeaderSize;
    for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
      size += static_cast<ULONGLONG>(link->pItem->Save(nullptr, 0));
    }
    return static_cast<int>(std::min<ULONGLONG>(size, INT_MAX));
  }
  CByteWriter writer(out, capacity);
  if (!writer.WriteU16(kMagic) || !writer.WriteU16(static_cast<WORD>(m_lists.GetCount()))) return 0;
  std::size_t position = writer.Size();
  for (auto* link = m_lists.GetHead(); link && position < capacity; link = link->pNext) {
    position += static_cast<std::size_t>(link->pItem->Save(out + position, static_cast<UINT>(capacity - position)));
  }
  return static_cast<int>(position);
}

int CFormulaDataMG::Check(const CDeviceBase* device, CCompileError* errors) {
  // Summed wide: a 16-bit total could wrap past the limit and let an oversized table pass.
  ULONGLONG wordTotal = 0;
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
    if (!link->pItem->Check(device, errors, wordTotal)) return 0;
  }
  if (wordTotal <= kMaxWords) return 1;
  if (errors) {
    const int reported = static_cast<int>(std::min<ULONGLONG>(wordTotal, INT_MAX));
    errors->AddItem(CCompileError::kFormulaTooLong, reported, nullptr, nullptr);
  }
  return 0;
}

void CFormulaDataMG::ConvertAddresses(const CDeviceBase* device) {
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) link->pItem->ConvertAddresses(device);
}

void CFormulaDataMG::AddList(CFormulaDataList* list) {
  if (list) m_lists.AddTail(list);
}

void CFormulaDataMG::DeleteList(CFormulaDataList* list) {
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
    if (link->pItem != list) continue;
    m_lists.RemoveAt(link);
    break;
  }
  delete list;
}

CFormulaDataList* CFormulaDataMG::GetListAt(int index) const {
  if (index < 0) return nullptr;
  auto* link = m_lists.GetHead();
  for (int i = 0; link && i < index; ++i) link = link->pNext;
  return link ? link->pItem : nullptr;
}

CFormulaDataList* CFormulaDataMG::FindListByName(LPCSTR name) const {
  if (!name) return nullptr;
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
    if (std::strcmp(link->pItem->GetName(), name) == 0) return link->pItem;
  }
  return nullptr;
}

bool CFormulaDataMG::IsNameUsedByOther(const CFormulaDataList* list) const {
  if (!list) return false;
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
    if (link->pItem != list && std::strcmp(link->pItem->GetName(), list->GetName()) == 0) return true;
  }
  return false;
}

int CFormulaDataMG::Check(CProject* project, CCompileError* errors) {
  return Check(project ? static_cast<const CDeviceBase*>(project->GetDevice()) : nullptr, errors);
}

void CFormulaDataMG::ConvertAddresses(CProject* project) {
  if (project) ConvertAddresses(static_cast<const CDeviceBase*>(project->GetDevice()));
}
