// The font names of the machine that saved the project. Controls store fonts as indexes
// into the installed-font list, so a project moved to a machine with other fonts re-maps
// those indexes by name after loading.
//
// Section: "SFNK", u16 name count, then per name u16 byte length and the ANSI bytes.
#pragma once

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/Collections.h"

class CSystemFontsMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kTag = 0x4B4E4653;  // "SFNK"
  static constexpr UINT kHeaderSize = 6;
  // A stored name of this many bytes or more refuses the rest of the section.
  static constexpr UINT kMaxNameLength = 1999;

  CSystemFontsMG() = default;
  CSystemFontsMG(const CSystemFontsMG&) = delete;
  CSystemFontsMG& operator=(const CSystemFontsMG&) = delete;

  // 0 without the tag. A name longer than the limit, or one cut short, ends the section
  // there: the names before it are kept and the lists count as different.
  int Load(const BYTE* data, UINT length) override;
  // Always the current system list, never the stored one.
  int Save(BYTE* out, UINT capacity) override;

  // The index in the current system list of the font stored at `index`.
  int MapFontIndex(int index) const;
  int IsSameAsSystem() const { return m_bSameAsSystem; }
  const CStringArray& GetStoredNames() const { return m_storedNames; }

 private:
  CStringArray m_storedNames;
  int m_bSameAsSystem = 1;
};
