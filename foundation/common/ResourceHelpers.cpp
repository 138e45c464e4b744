/*
 * Finds a resource in a module and hands on its bytes, either as a copy in a block the caller must
 * delete[] or written directly to a file.
 */
#include "foundation/common/ResourceHelpers.h"

#include <cstring>

#include "foundation/common/FileHelpers.h"
#include "platform/win/Resources.h"

namespace {

// A null `found` ends here, so both loaders pass their lookup in unchecked. On failure `block` and
// `size` keep their old values.
BOOL CopyResource(HMODULE module, HRSRC found, BYTE*& block, DWORD& size) {
  if (!found) return FALSE;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return FALSE;
  const DWORD length = SizeofResource(module, found);
  // An empty resource still gets a one-byte block, with `size` 0, so success means there is a
  // block to release.
  block = new BYTE[length ? length : 1];
  std::memcpy(block, data, length);
  size = length;
  return TRUE;
}

}  // namespace

BOOL LoadResourceData(HMODULE module, UINT id, LPCSTR type, BYTE*& block, DWORD& size) {
  return CopyResource(module, FindResourceA(module, MAKEINTRESOURCE(id), type), block, size);
}

BOOL LoadResourceDataLang(HMODULE module, UINT id, LPCSTR type, BYTE*& block, DWORD& size, BOOL chinese) {
  const LANGID language = chinese ? LANG_CHINESE_SIMPLIFIED : LANG_ENGLISH_US;
  return CopyResource(module, FindResourceExA(module, type, MAKEINTRESOURCE(id), language), block, size);
}

BOOL SaveResourceToFile(HMODULE module, UINT id, LPCSTR type, LPCSTR path) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCE(id), type);
  if (!found) return FALSE;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return FALSE;
  return WriteFileMapped(path, static_cast<const BYTE*>(data), SizeofResource(module, found));
}
