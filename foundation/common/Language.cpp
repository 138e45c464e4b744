#include "foundation/common/Language.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "foundation/common/ByteReader.h"
#include "foundation/common/ResourceHelpers.h"
#include "foundation/common/SystemHelpers.h"
#include "platform/win/CodePage.h"
#include "platform/win/Locale.h"
#include "platform/win/ResourceUpdate.h"
#include "platform/win/Resources.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr BYTE kChineseMarker[CLanguage::kMarkerSize] = {'T', 'a', 'v', 'o', 'l', 'e', 'x', 'L',
                                                         'a', 'n', 'g', ':', 'z', 'h', 'C', 'N'};
constexpr BYTE kEnglishMarker[CLanguage::kMarkerSize] = {'T', 'a', 'v', 'o', 'l', 'e', 'x', 'L',
                                                         'a', 'n', 'g', ':', 'e', 'n', 'U', 'S'};
constexpr char kMarkerType[] = "BIN";

}  // namespace

CLanguage& CLanguage::GetInstance() {
  static CLanguage instance;
  return instance;
}

CLanguage::CLanguage() = default;

const BYTE* CLanguage::ChineseMarker() { return kChineseMarker; }
const BYTE* CLanguage::EnglishMarker() { return kEnglishMarker; }

void CLanguage::SelectLanguage() {
  int followSystem = 0;
  if (CDefaultAttributes::GetInstance().GetLanguageSetting(followSystem) == 1) {
    m_nLanguage = 1;
  } else if (followSystem) {
    m_nLanguage = GetThreadLocale() == LANG_CHINESE_SIMPLIFIED ? 1 : 0;
  } else {
    m_nLanguage = 0;
  }
  int marked = m_nLanguage;
  if (ReadLanguageMarker(marked)) m_nLanguage = marked;
}

void CLanguage::ApplyLanguage() {
  if (IsVistaOrLater()) {
    SetThreadUILanguage(ChosenLanguageId());
  } else {
    SetThreadLocale(m_nLanguage ? m_chineseLocale : m_englishLocale);
  }
  // Worker threads load no texts of their own, but resources they look up follow the
  // process's choice too.
  platform::SetProcessUILanguage(ChosenLanguageId());
}

LPCSTR CLanguage::LoadText(UINT id) {
  if (::LoadStringA(GetModuleHandleA(nullptr), id, m_textBuffer, kTextBufferSize) <= 0) m_textBuffer[0] = '\0';
  return m_textBuffer;
}

void CLanguage::LoadString(CString& out, UINT id) { out = LoadText(id); }

int CLanguage::LoadChineseText(CString& out, UINT id) {
  return LoadStringForLanguage(out, GetModuleHandleA(nullptr), id, m_chineseLanguage);
}

int CLanguage::LoadEnglishText(CString& out, UINT id) {
  return LoadStringForLanguage(out, GetModuleHandleA(nullptr), id, m_englishLanguage);
}

CLanguage::TextMatch CLanguage::MatchText(LPCSTR text, UINT id) {
  CString& chosen = ChosenScratch();
  chosen.Empty();
  LoadStringForLanguage(chosen, GetModuleHandleA(nullptr), id, ChosenLanguageId());
  if (chosen.Compare(text) == 0) return TextMatch::kChosen;
  CString& other = OtherScratch();
  other.Empty();
  LoadStringForLanguage(other, GetModuleHandleA(nullptr), id, OtherLanguageId());
  return other.Compare(text) == 0 ? TextMatch::kOther : TextMatch::kNone;
}

int CLanguage::IsTextOf(LPCSTR text, UINT id) { return MatchText(text, id) != TextMatch::kNone ? 1 : 0; }

int CLanguage::TranslateText(LPCSTR text, UINT id, int& changed, CString& out) {
  const TextMatch match = MatchText(text, id);
  if (match == TextMatch::kOther) {
    out = ChosenScratch();  // loaded by the first comparison
    changed = 1;
  }
  return match != TextMatch::kNone ? 1 : 0;
}

int CLanguage::ReadLanguageMarker(int& flag) {
  BYTE* block = nullptr;
  DWORD size = 0;
  if (!LoadResourceData(nullptr, kMarkerResourceId, kMarkerType, block, size)) return 0;
  int found = 0;
  if (size >= kMarkerSize && std::memcmp(block, kChineseMarker, kMarkerSize) == 0) {
    flag = 1;
    found = 1;
  } else if (size >= kMarkerSize && std::memcmp(block, kEnglishMarker, kMarkerSize) == 0) {
    flag = 0;
    found = 1;
  }
  delete[] block;
  return found;
}

int CLanguage::WriteLanguageMarker(HANDLE update) {
  BYTE marker[kMarkerSize];
  std::memcpy(marker, m_nLanguage ? kChineseMarker : kEnglishMarker, kMarkerSize);
  return UpdateResourceA(update, kMarkerType, MAKEINTRESOURCE(kMarkerResourceId), LANG_CHINESE_SIMPLIFIED, marker,
                         kMarkerSize)
             ? 1
             : 0;
}

namespace {

// Reads text `id` of a string-table block in exactly `language`; false for a missing or empty
// entry. The block may come from an exported program's own resources: it is read bounds-checked.
bool ReadStringTableEntry(HMODULE module, UINT id, LANGID language, std::u16string& text) {
  HRSRC found = FindResourceExA(module, RT_STRING, MAKEINTRESOURCE(id / 16 + 1), language);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  COMMON_EX::CByteReader reader(data, SizeofResource(module, found));
  WORD length = 0;
  for (UINT entry = 0; entry < id % 16; ++entry) {
    if (!reader.ReadU16(length) || !reader.Skip(std::size_t{length} * 2)) return false;
  }
  if (!reader.ReadU16(length) || length == 0) return false;
  const BYTE* units = reader.Take(std::size_t{length} * 2);
  if (!units) return false;
  text.assign(length, u'\0');
  for (WORD i = 0; i < length; ++i) text[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
  return true;
}

// Every attribute of a loaded project compares its name with texts of both tables, so the
// converted texts are kept: the tables never change while the process runs. Keyed by the code
// page too, which a test may switch.
class StringTableCache {
 public:
  bool Find(HMODULE module, UINT id, LANGID language, std::string& text) {
    const Key key{module, id, language, GetACP()};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
      std::u16string wide;
      std::optional<std::string> converted;
      if (ReadStringTableEntry(module, id, language, wide)) converted = platform::WideToAnsi(wide, CP_THREAD_ACP);
      found = m_texts.emplace(key, std::move(converted)).first;
    }
    if (!found->second) return false;
    text = *found->second;
    return true;
  }

 private:
  using Key = std::tuple<HMODULE, UINT, LANGID, UINT>;
  std::mutex m_mutex;
  std::map<Key, std::optional<std::string>> m_texts;
};

StringTableCache& Cache() {
  static auto* cache = new StringTableCache;  // texts may be asked for during static teardown
  return *cache;
}

}  // namespace

int LoadStringForLanguage(CString& out, HMODULE module, UINT id, LANGID language) {
  std::string text;
  if (!Cache().Find(module, id, language, text)) return 0;
  out = text.c_str();
  return 1;
}
