#include "project/DefaultAttributes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/common/InitSetting.h"

namespace {
constexpr char kLanguageSection[] = "SYSTEM_LANGUANGE";
constexpr char kLanguageKey[] = "KEY_LANGUAGE";
}  // namespace

CDefaultAttributes& CDefaultAttributes::GetInstance() {
  static CDefaultAttributes instance;
  return instance;
}

CDefaultAttributes::CDefaultAttributes() = default;

CDefaultAttributes::~CDefaultAttributes() = default;

CInitSetting& CDefaultAttributes::Profile() {
  // Opened once; opened again only when the profile folder has moved (tests and the exported
  // programs move it).
  LPCSTR path = GetApplicationProfilePath();
  const bool moved = !m_pProfile || !m_pProfile->GetPath() || std::strcmp(m_pProfile->GetPath(), path) != 0;
  if (moved) m_pProfile = std::make_unique<CInitSetting>(path);
  return *m_pProfile;
}

int CDefaultAttributes::GetLanguageSetting(int& followSystem) {
  char value[32] = {};
  Profile().GetString(kLanguageSection, kLanguageKey, value, sizeof value, "255");
  const long number = std::strtol(value, nullptr, 10);
  followSystem = number > 254 ? 1 : 0;
  return number == 1 ? 1 : 0;
}

void CDefaultAttributes::SaveLanguage(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  Profile().WriteString(kLanguageSection, kLanguageKey, text);
}
