// The editor's settings that outlive a project, kept in the profile file.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CInitSetting;

class CDefaultAttributes {
 public:
  static CDefaultAttributes& GetInstance();

  CDefaultAttributes();
  CDefaultAttributes(const CDefaultAttributes&) = delete;
  CDefaultAttributes& operator=(const CDefaultAttributes&) = delete;
  virtual ~CDefaultAttributes();

  // The stored UI language: returns 1 for Chinese; otherwise 0, with `followSystem` set to 1
  // when the choice is left to the system (no value, or a value above 254).
  int GetLanguageSetting(int& followSystem);
  // Stores the UI language for the next start: 1 Chinese, 0 English.
  void SaveLanguage(int value);

 private:
  // The profile object on the application's profile file, made on first use.
  CInitSetting& Profile();

  std::unique_ptr<CInitSetting> m_pProfile;
};
