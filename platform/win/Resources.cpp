/*
 * Finds resources and loads strings for the running executable, using one shared CResourceTable.
 * Both FindResource forms go through Find, which hands out the address of a table entry as the
 * HRSRC; LoadResource and SizeofResource read that entry back, so nothing is copied on the way.
 * The string loaders take a string block from the same look-up, walk its length-prefixed entries
 * and copy or convert the text they reach. A module handle is accepted when it is null or the one
 * address that stands for the executable.
 */
#include "platform/win/Resources.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/win/CodePage.h"
#include "platform/win/LastError.h"
#include "platform/win/Locale.h"
#include "platform/win/ResourceTable.h"

namespace {

// Any stable address serves as the executable's module handle; only its identity matters.
char g_executableModule;

HMODULE ExecutableModule() { return reinterpret_cast<HMODULE>(&g_executableModule); }

bool IsExecutableModule(HMODULE module) { return module == nullptr || module == ExecutableModule(); }

// The handle is the entry's own address, so only values that came from HandleOf may be passed
// here.
const platform::ResourceImageEntry* EntryOf(HRSRC resource) {
  return reinterpret_cast<const platform::ResourceImageEntry*>(resource);
}

HRSRC HandleOf(const platform::ResourceImageEntry* entry) {
  return reinterpret_cast<HRSRC>(const_cast<platform::ResourceImageEntry*>(entry));
}

// `language` counts only when `exact` is set; otherwise the thread's UI language steers the
// table's choice. The last error is set only on failure.
HRSRC Find(HMODULE module, LPCSTR type, LPCSTR name, WORD language, bool exact) {
  if (!IsExecutableModule(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const auto typeName = platform::CResourceName::FromPointer(type);
  const auto resourceName = platform::CResourceName::FromPointer(name);
  if (!typeName.IsValid() || !resourceName.IsValid()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& table = platform::CResourceTable::Instance();
  const platform::ResourceImageEntry* entry =
      exact ? table.FindExact(typeName, resourceName, language)
            : table.FindPreferred(typeName, resourceName, GetThreadUILanguage());
  if (!entry) SetLastError(table.MissingError(typeName, resourceName));
  return HandleOf(entry);
}

// The text of string `id` inside its block, found the way the platform finds it: the block
// in the UI language (or the usual fallback), then the entry within it.
bool FindString(HINSTANCE module, UINT id, const BYTE*& text, std::size_t& length) {
  if (id > 0xFFFF) return false;
  // Strings are stored sixteen to a block and blocks are numbered from 1: id 100 lies in block
  // (100 >> 4) + 1 = 7, at index 100 & 15 = 4.
  HRSRC block = Find(module, RT_STRING, MAKEINTRESOURCE((id >> 4) + 1), 0, false);
  if (!block) return false;
  const BYTE* at = EntryOf(block)->data;
  std::size_t remaining = EntryOf(block)->size;
  // The loop needs no bound of its own: it returns at index 15 at the latest, or earlier when the
  // block runs out.
  for (UINT index = 0;; ++index) {
    if (remaining < 2) return false;
    // Each entry starts with a 16-bit little-endian count of UTF-16 units, put together from bytes
    // so that the block needs no alignment.
    const std::size_t units = static_cast<std::size_t>(at[0] | (at[1] << 8));
    // Subtracting cannot wrap here, because at least 2 bytes were just shown to remain.
    if (remaining - 2 < units * 2) return false;
    if (index == (id & 15)) {
      text = at + 2;
      length = units;
      // A block holds a zero length for an id it does not define, so an empty entry counts as not
      // found.
      return units != 0;
    }
    at += 2 + units * 2;
    remaining -= 2 + units * 2;
  }
}

// The longest prefix of at most `limit` bytes that does not split a double-byte character.
std::size_t WholeCharacterPrefix(const std::string& text, std::size_t limit) {
  std::size_t length = 0;
  while (length < text.size()) {
    // A lead byte at the very end has no partner and counts as a single byte. For one plain byte
    // followed by a double-byte character, a limit of 2 gives 1.
    const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[length])) && length + 1 < text.size() ? 2 : 1;
    if (length + step > limit) break;
    length += step;
  }
  return length;
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) return ExecutableModule();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// The name comes before the type here, while Find and FindResourceExA take the type first.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return Find(module, type, name, 0, false); }

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  return Find(module, type, name, language, language != 0);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!IsExecutableModule(module) || !resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The loaded handle is the data's address itself, which is why LockResource can return it
  // unchanged.
  return const_cast<BYTE*>(EntryOf(resource)->data);
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  if (!IsExecutableModule(module) || !resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(EntryOf(resource)->size);
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size) {
  // Both the copy and the in-place pointer use the resource's bytes as WCHARs without swapping
  // them.
  static_assert(std::endian::native == std::endian::little, "string tables hold little-endian UTF-16");
  if (!buffer || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BYTE* text = nullptr;
  std::size_t length = 0;
  const bool found = FindString(module, id, text, length);
  if (size == 0) {
    // The caller asked for the text in place: buffer is really a `const WCHAR**`.
    const WCHAR* inPlace = found ? reinterpret_cast<const WCHAR*>(text) : nullptr;
    // Copying the pointer's bytes avoids writing through a wrongly typed pointer. The caller's
    // variable is set to null when the string is missing.
    std::memcpy(static_cast<void*>(buffer), &inPlace, sizeof inPlace);
    return found ? static_cast<int>(length) : 0;
  }
  // One unit is kept for the terminator: with size 5, a text of 9 units is cut to 4, and size 1
  // yields just the terminator.
  const std::size_t copied = found ? std::min(length, static_cast<std::size_t>(size - 1)) : 0;
  if (copied) std::memcpy(buffer, text, copied * sizeof(WCHAR));
  buffer[copied] = 0;
  return static_cast<int>(copied);
}

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  // Size 0 is refused, unlike in LoadStringW: the text has to be converted, so there is nothing to
  // point at in place.
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BYTE* text = nullptr;
  std::size_t length = 0;
  if (!FindString(module, id, text, length)) {
    buffer[0] = '\0';
    return 0;
  }
  std::u16string wide(length, u'\0');
  std::memcpy(wide.data(), text, length * sizeof(WCHAR));
  const std::string ansi = platform::WideToAnsi(wide);
  // The cut is made after the conversion, since the number of ANSI bytes can differ from the
  // number of UTF-16 units.
  const std::size_t copied = WholeCharacterPrefix(ansi, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, ansi.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

namespace platform {

bool RegisterResourceImage(const void* data, std::size_t size) {
  return CResourceTable::Instance().AddBuiltInImage(static_cast<const std::uint8_t*>(data), size);
}

std::size_t RegisteredResourceImages() { return CResourceTable::Instance().BuiltInImageCount(); }

bool OwnAppendedResourcesDamaged(std::string* problem) {
  return CResourceTable::Instance().AppendedDamaged(problem);
}

}  // namespace platform
