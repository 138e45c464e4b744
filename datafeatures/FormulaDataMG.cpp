/*
 * Keeps the project's recipes in one owned list, reads and writes them as a single stored table,
 * and checks that together they fit the panel's memory. Load and Save handle only the table's
 * header and leave each record to the recipe itself, moving on by the byte count it returns. Check
 * and ConvertAddresses likewise walk the recipes in list order; their project overloads just
 * supply the device.
 */
#include "datafeatures/FormulaDataMG.h"

#include "project/Project.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "datafeatures/FormulaDataList.h"
#include "devices/compiler/CompileError.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

CFormulaDataMG::CFormulaDataMG() = default;

CFormulaDataMG::~CFormulaDataMG() { m_lists.DeleteAll(); }

// Returns the bytes consumed, or 0 for a bad header, in which case the recipes already held are
// kept because clearing comes after the header test.
int CFormulaDataMG::Load(const BYTE* data, UINT length) {
  CByteReader reader(data, length);
  WORD magic = 0;
  WORD count = 0;
  if (!reader.ReadU16(magic) || magic != kMagic || !reader.ReadU16(count)) return 0;
  m_lists.DeleteAll();
  std::size_t position = reader.Position();
  for (WORD i = 0; i < count; ++i) {
    auto list = std::make_unique<CFormulaDataList>();
    const int used = list->Load(data + position, static_cast<UINT>(length - position));
    // A refused recipe ends the table: the bytes after it are not a recipe we can place.
    if (used <= 0 || !m_lists.AdoptTail(list)) break;
    // The two header words take 4 bytes, so if the first recipe reports 64 bytes used, the second
    // is read from offset 68.
    position += static_cast<std::size_t>(used);
  }
  // The recipe pages create a first, empty recipe on opening; alone it is no table.
  if (m_lists.GetCount() == 1 && m_lists.GetHead()->pItem->GetNodeCount() == 0) m_lists.DeleteAll();
  // Bytes of a lone empty recipe dropped above still count as consumed, so a caller can go on from
  // the right place.
  return static_cast<int>(position);
}

// Every recipe is measured before anything is written, so that a buffer too small for the
// whole table, or a recipe that cannot be saved, leaves the buffer untouched.
int CFormulaDataMG::Save(BYTE* out, UINT capacity) {
  ULONGLONG size = kHeaderSize;
  for (CFormulaDataList* list : CListWalk(m_lists)) {
    const int needed = list->Save(nullptr, 0);
    // A failure answers -1 when only measuring and 0 when writing.
    if (needed < 0) return out ? 0 : -1;
    size += static_cast<ULONGLONG>(needed);
  }
  if (size > static_cast<ULONGLONG>(INT_MAX)) return out ? 0 : -1;
  if (!out) return static_cast<int>(size);
  if (capacity < size) return 0;
  CByteWriter writer(out, capacity);
  writer.WriteU16(kMagic);
  writer.WriteU16(static_cast<WORD>(m_lists.GetCount()));
  std::size_t position = writer.Size();
  for (CFormulaDataList* list : CListWalk(m_lists)) {
    position += static_cast<std::size_t>(list->Save(out + position, static_cast<UINT>(capacity - position)));
  }
  return static_cast<int>(position);
}

// Stops at the first recipe that fails, which has reported its own error; the size limit is tested
// only once all have passed.
int CFormulaDataMG::Check(const CDeviceBase* device, CCompileError* errors) {
  // Summed wide: a 16-bit total could wrap past the limit and let an oversized table pass.
  ULONGLONG wordTotal = 0;
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
    if (!link->pItem->Check(device, errors, wordTotal)) return 0;
  }
  if (wordTotal <= kMaxWords) return 1;
  if (errors) {
    // The total is capped because the error item takes an int.
    const int reported = static_cast<int>(std::min<ULONGLONG>(wordTotal, INT_MAX));
    errors->AddItem(CCompileError::kFormulaTooLong, reported, nullptr, nullptr);
  }
  return 0;
}

void CFormulaDataMG::ConvertAddresses(const CDeviceBase* device) {
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) link->pItem->ConvertAddresses(device);
}

// On FALSE the recipe still belongs to the caller; on TRUE the table will destroy it.
BOOL CFormulaDataMG::AddList(CFormulaDataList* list) {
  if (!list || m_lists.GetCount() >= kMaxLists) return FALSE;
  return m_lists.AddTail(list) ? TRUE : FALSE;
}

BOOL CFormulaDataMG::DeleteList(CFormulaDataList* list) {
  for (auto* link = m_lists.GetHead(); link; link = link->pNext) {
    if (link->pItem != list) continue;
    // Unlinked before it is deleted, so the list never holds a dangling pointer; if unlinking
    // fails, the recipe stays alive.
    if (!m_lists.RemoveAt(link)) return FALSE;
    delete list;
    return TRUE;
  }
  return FALSE;
}

CFormulaDataList* CFormulaDataMG::GetListAt(int index) const {
  if (index < 0) return nullptr;
  auto* link = m_lists.GetHead();
  // With two recipes, index 2 steps past the second link to null, so the answer is nullptr.
  for (int i = 0; link && i < index; ++i) link = link->pNext;
  return link ? link->pItem : nullptr;
}

BOOL CFormulaDataMG::AddControlsForCurrentList(CScreenBase* screen) {
  CFormulaDataList* list = GetCurrentList();
  return list ? list->AddControlsToScreen(screen) : FALSE;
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

// Without a project the check still runs, with a null device, whereas the conversion below does
// nothing.
int CFormulaDataMG::Check(CProject* project, CCompileError* errors) {
  return Check(project ? static_cast<const CDeviceBase*>(project->GetDevice()) : nullptr, errors);
}

void CFormulaDataMG::ConvertAddresses(CProject* project) {
  if (project) ConvertAddresses(static_cast<const CDeviceBase*>(project->GetDevice()));
}
