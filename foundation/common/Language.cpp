#include "foundation/common/Language.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/common/ByteReader.h"
#include "foundation/common/InternedText.h"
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

std::atomic<unsigned> g_textGeneration{0};

// Every attribute of a loaded project compares its name with texts of both tables, and every
// control names its attributes when made, so the converted texts are kept: looked up once per
// thread, by id, language and code page, without a lock. A language switch (the generation)
// or a newly registered resource image drops them.
class CThreadTexts {
 public:
  // Text `id` as plain string loading finds it: the thread's UI language, or the fallback.
  // Null when there is none; else the interned copy.
  LPCSTR Preferred(UINT id) {
    DropIfStale();
    const std::uint64_t key = KeyOf(id, GetThreadUILanguage());
    tagRecent& recent = m_recentPreferred[SlotOf(key)];
    if (recent.key == key) return recent.text;
    auto found = m_preferred.find(key);
    if (found == m_preferred.end()) found = m_preferred.emplace(key, Interned(LoadPreferred(id))).first;
    recent = tagRecent{key, found->second};
    return found->second;
  }

  // Text `id` of exactly `language` in the executable's own tables.
  LPCSTR Exact(UINT id, LANGID language) {
    DropIfStale();
    return ExactOfCodePage(id, language, GetACP());
  }

  // Drops the texts a language switch or a newly registered resource image made stale.
  void Refresh() { DropIfStale(); }

  // The same after Refresh, in a code page the caller asked for once: the name matching
  // of a load looks up two texts per attribute.
  LPCSTR ExactOfCodePage(UINT id, LANGID language, UINT codePage) {
    const std::uint64_t key = KeyOf(id, language, codePage);
    tagRecent& recent = m_recentExact[SlotOf(key)];
    if (recent.key == key) return recent.text;
    auto found = m_exact.find(key);
    if (found == m_exact.end())
      found = m_exact.emplace(key, Interned(LoadExact(GetModuleHandleA(nullptr), id, language))).first;
    recent = tagRecent{key, found->second};
    return found->second;
  }

  static std::optional<std::string> LoadExact(HMODULE module, UINT id, LANGID language) {
    std::u16string wide;
    if (!ReadStringTableEntry(module, id, language, wide)) return std::nullopt;
    return platform::WideToAnsi(wide, CP_THREAD_ACP);
  }

 private:
  using Texts = std::unordered_map<std::uint64_t, LPCSTR>;

  static LPCSTR Interned(const std::optional<std::string>& text) {
    return text ? COMMON_EX::InternText(*text) : nullptr;
  }

  // Never 0: a code page is never 0, so 0 marks an empty slot of the recent texts.
  static std::uint64_t KeyOf(UINT id, LANGID language, UINT codePage = GetACP()) {
    return (std::uint64_t{id} << 32) | (std::uint64_t{language} << 16) | (codePage & 0xFFFFu);
  }

  // In front of the maps, the text last looked up per slot: binding a loaded project looks up
  // the same few hundred texts hundreds of thousands of times.
  struct tagRecent {
    std::uint64_t key = 0;
    LPCSTR text = nullptr;
  };
  static constexpr std::size_t kRecentSlots = 256;
  static std::size_t SlotOf(std::uint64_t key) {
    return static_cast<std::size_t>(((key >> 32) * 31 + (key >> 16)) % kRecentSlots);
  }

  static std::optional<std::string> LoadPreferred(UINT id) {
    const WCHAR* units = nullptr;
    const int length = ::LoadStringW(GetModuleHandleA(nullptr), id, reinterpret_cast<LPWSTR>(&units), 0);
    if (length <= 0 || !units) return std::nullopt;
    return platform::WideToAnsi(std::u16string_view(units, static_cast<std::size_t>(length)));
  }

  void DropIfStale() {
    const unsigned generation = g_textGeneration.load(std::memory_order_acquire);
    const std::size_t images = platform::RegisteredResourceImages();
    if (generation == m_generation && images == m_images) return;
    m_preferred.clear();
    m_exact.clear();
    std::fill(std::begin(m_recentPreferred), std::end(m_recentPreferred), tagRecent{});
    std::fill(std::begin(m_recentExact), std::end(m_recentExact), tagRecent{});
    m_generation = generation;
    m_images = images;
  }

  unsigned m_generation = 0;
  std::size_t m_images = 0;
  Texts m_preferred;
  Texts m_exact;
  tagRecent m_recentPreferred[kRecentSlots] = {};
  tagRecent m_recentExact[kRecentSlots] = {};
};

CThreadTexts& ThreadTexts() {
  thread_local CThreadTexts texts;
  return texts;
}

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
  ForgetCachedTexts();
}

LPCSTR CLanguage::LoadText(UINT id) {
  thread_local std::array<std::string, kTextRingSize> ring;
  thread_local std::size_t next = 0;
  std::string& slot = ring[next];
  next = (next + 1) % ring.size();
  LPCSTR text = ThreadTexts().Preferred(id);
  slot.assign(text ? text : "");
  return slot.c_str();
}

LPCSTR CLanguage::LoadSharedText(UINT id) {
  LPCSTR text = ThreadTexts().Preferred(id);
  return text ? text : "";
}

void CLanguage::LoadString(CString& out, UINT id) { out = LoadSharedText(id); }

int CLanguage::LoadChineseText(CString& out, UINT id) {
  return LoadStringForLanguage(out, GetModuleHandleA(nullptr), id, m_chineseLanguage);
}

int CLanguage::LoadEnglishText(CString& out, UINT id) {
  return LoadStringForLanguage(out, GetModuleHandleA(nullptr), id, m_englishLanguage);
}

CLanguage::TextMatch CLanguage::MatchText(LPCSTR text, UINT id) {
  if (!text) text = "";
  // Names made from the tables share the interned copy: most comparisons end at the pointer.
  LPCSTR chosen = ThreadTexts().Exact(id, ChosenLanguageId());
  if (chosen == text || std::strcmp(chosen ? chosen : "", text) == 0) return TextMatch::kChosen;
  LPCSTR other = ThreadTexts().Exact(id, OtherLanguageId());
  return other == text || std::strcmp(other ? other : "", text) == 0 ? TextMatch::kOther : TextMatch::kNone;
}

CLanguage::TextMatch CLanguage::MatchSharedText(LPCSTR shared, UINT id) {
  if (!shared || !*shared) return MatchText(shared, id);
  CThreadTexts& texts = ThreadTexts();
  texts.Refresh();
  const UINT codePage = GetACP();
  if (texts.ExactOfCodePage(id, ChosenLanguageId(), codePage) == shared) return TextMatch::kChosen;
  return texts.ExactOfCodePage(id, OtherLanguageId(), codePage) == shared ? TextMatch::kOther : TextMatch::kNone;
}

int CLanguage::IsSharedTextOf(LPCSTR shared, UINT id) {
  return MatchSharedText(shared, id) != TextMatch::kNone ? 1 : 0;
}

int CLanguage::TranslateSharedText(LPCSTR shared, UINT id, LPCSTR& chosen) {
  const TextMatch match = MatchSharedText(shared, id);
  if (match == TextMatch::kOther) {
    LPCSTR text = ThreadTexts().Exact(id, ChosenLanguageId());
    chosen = text ? text : "";
  }
  return match != TextMatch::kNone ? 1 : 0;
}

int CLanguage::IsTextOf(LPCSTR text, UINT id) { return MatchText(text, id) != TextMatch::kNone ? 1 : 0; }

int CLanguage::TranslateText(LPCSTR text, UINT id, int& changed, CString& out) {
  const TextMatch match = MatchText(text, id);
  if (match == TextMatch::kOther) {
    LPCSTR chosen = ThreadTexts().Exact(id, ChosenLanguageId());
    out = chosen ? chosen : "";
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


void ForgetCachedTexts() { g_textGeneration.fetch_add(1, std::memory_order_acq_rel); }

int LoadStringForLanguage(CString& out, HMODULE module, UINT id, LANGID language) {
  if (module != GetModuleHandleA(nullptr)) {
    const std::optional<std::string> text = CThreadTexts::LoadExact(module, id, language);
    if (!text) return 0;
    out = text->c_str();
    return 1;
  }
  LPCSTR text = ThreadTexts().Exact(id, language);
  if (!text) return 0;
  out = text;
  return 1;
}
