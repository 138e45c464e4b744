// Access to the profile file: one CInitSetting is made around one or a few reads and writes
// and destroyed right after; nothing is cached, so every read sees the file as it is now.
#pragma once

#include "platform/win/WinTypes.h"

class CInitSetting {
 public:
  explicit CInitSetting(LPCSTR path = nullptr);
  CInitSetting(const CInitSetting&) = delete;
  CInitSetting& operator=(const CInitSetting&) = delete;
  virtual ~CInitSetting();

  LPCSTR GetPath() const { return m_pPath; }

  // Reads a value (at most 254 characters) and returns its length, or the default's when
  // the key is missing. A non-empty value reaches the output as prefix + value + suffix, cut
  // to outSize - 1 characters; an empty one gives an empty output without prefix or suffix.
  int GetString(LPCSTR section, LPCSTR key, LPSTR out, int outSize, LPCSTR defaultText, LPCSTR prefix = nullptr,
                LPCSTR suffix = nullptr) const;
  BOOL WriteString(LPCSTR section, LPCSTR key, LPCSTR value) const;

 private:
  char* m_pPath = nullptr;
};

// The application's profile file, Tavolex.INI in the user's profile folder.
LPCSTR GetApplicationProfilePath();

// Creates the profile file with its comment header when it does not exist yet; returns 1 when
// the file exists afterwards.
BOOL CreateProfileFileIfMissing(LPCSTR path);

// Values remembered from one run to the next under numbered keys of section "QUICK_SAVE".
int ReadQuickSavePath(int entry, LPSTR out, int outSize, LPCSTR defaultText);
BOOL WriteQuickSavePath(int entry, LPCSTR text);
