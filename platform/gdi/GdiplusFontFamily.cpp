/*
 * Decides whether a Windows face name is known and which installed family stands for it. The
 * constructor keeps the name and checks it once through KnownFace; AnsiName and InstalledFamily
 * work from the kept name later, even when the check failed.
 */
#include "platform/gdi/GdiplusFontFamily.h"

#include <algorithm>

#include "platform/gdi/FontResolver.h"
#include "platform/win/CodePage.h"

namespace Gdiplus {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Folds ASCII letters only; the other bytes of a UTF-8 name must match exactly.
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool KnownFace(const std::string& utf8) {
  if (platform::IsInterfaceFace(utf8)) return true;
  // Substituted faces count as known even where no installed family bears their name.
  for (const platform::FaceSubstitute& substitute : platform::FaceSubstitutes())
    if (SameName(utf8, substitute.face)) return true;
  for (const platform::InstalledFamily& family : platform::InstalledFamilies()) {
    if (SameName(utf8, family.name)) return true;
    for (const auto& named : family.namesByLanguage)
      if (SameName(utf8, named.first)) return true;
  }
  return false;
}

}  // namespace

FontFamily::FontFamily() = default;

FontFamily::FontFamily(const WCHAR* name, const void*) {
  if (!name || !*name) {
    m_lastStatus = InvalidParameter;
    return;
  }
  m_name = name;
  m_available = KnownFace(platform::WideToUtf8(m_name));
  if (!m_available) m_lastStatus = FontFamilyNotFound;
}

const FontFamily* FontFamily::GenericSansSerif() {
  // Built on the first call and shared from then on, so callers must not delete it; Clone gives a
  // copy of their own.
  static const FontFamily family(u"Microsoft Sans Serif");
  return &family;
}

const FontFamily* FontFamily::GenericSerif() {
  static const FontFamily family(u"Times New Roman");
  return &family;
}

const FontFamily* FontFamily::GenericMonospace() {
  static const FontFamily family(u"Courier New");
  return &family;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID) const {
  if (!name) return m_lastStatus = InvalidParameter;
  // LF_FACESIZE counts the closing zero, so a longer name is cut to leave room for it.
  std::size_t length = std::min<std::size_t>(m_name.size(), LF_FACESIZE - 1);
  std::copy(m_name.begin(), m_name.begin() + static_cast<std::ptrdiff_t>(length), name);
  name[length] = 0;
  return Ok;
}

Status FontFamily::GetLastStatus() const {
  Status last = m_lastStatus;
  m_lastStatus = Ok;
  return last;
}

std::string FontFamily::AnsiName() const { return platform::WideToAnsi(m_name); }

std::string FontFamily::InstalledFamily() const {
  return platform::SubstituteFace(AnsiName().c_str(), DEFAULT_CHARSET, 0);
}

}  // namespace Gdiplus
