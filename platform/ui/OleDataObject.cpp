/*
 * Answers a drop target's questions by scanning the attached source's cached blocks, and gives out
 * copies so that the source keeps its own.
 */
#include "platform/ui/OleDataObject.h"

#include <cstring>

#include "platform/win/GlobalMemory.h"

namespace {

HGLOBAL CopyOf(HGLOBAL block) {
  const SIZE_T size = GlobalSize(block);
  const void* bytes = GlobalLock(block);
  // When the copy cannot be allocated the source block is still unlocked below, and the caller
  // gets null.
  if (!bytes) return nullptr;
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  if (void* target = copy ? GlobalLock(copy) : nullptr) {
    std::memcpy(target, bytes, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(block);
  return copy;
}

}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const {
  if (!m_source) return FALSE;
  for (const COleDataSource::Cached& cached : m_source->CachedData())
    if (cached.format == format) return TRUE;
  return FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
  if (!m_source) return nullptr;
  for (const COleDataSource::Cached& cached : m_source->CachedData())
    if (cached.format == format) return CopyOf(cached.block);
  return nullptr;
}
