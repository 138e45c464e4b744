// The animated pictures of the open project. Each entry keeps one GIF file byte for byte
// behind an 80-byte header; controls refer to an entry by its GUID only, so the pictures
// travel once: in the library's record in the project file, and in the clipboard record of
// copied controls (the copy list).
#pragma once

#include <memory>
#include <vector>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/Collections.h"
#include "platform/win/WinTypes.h"

class CString;
namespace COM_GUI_EX {
class CGUIEXGIF;
}

struct tagGifEntry {
  static constexpr UINT kHeaderSize = 80;
  static constexpr int kDescriptionSize = 32;
  static constexpr int kMaxFrames = 10;
  static constexpr WORD kHeaderMark = 120;

  GUID guid{};
  BYTE importType = 0;  // 0 external import, 1 copy import
  BYTE frameCount = 0;  // the low byte of the count given, which may exceed the ten kept
  WORD headerMark = kHeaderMark;
  char description[kDescriptionSize] = {};  // always terminated
  WORD frames[kMaxFrames] = {};
  std::vector<BYTE> gif;
  // The player of the bytes, made when the entry is added or loaded; it shows one frame at
  // a time for the animation controls.
  std::unique_ptr<COM_GUI_EX::CGUIEXGIF> player;

  tagGifEntry();
  ~tagGifEntry();
  tagGifEntry(const tagGifEntry&) = delete;
  tagGifEntry& operator=(const tagGifEntry&) = delete;

  UINT GetSize() const { return kHeaderSize + static_cast<UINT>(gif.size()); }
  // The frames the entry's states show: its state count, at most the ten it keeps.
  int GetStateCount() const { return frameCount < kMaxFrames ? frameCount : kMaxFrames; }
  void MakePlayer();
};

class CGifManagement : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr DWORD kMagic = 0x1014001F;
  static constexpr UINT kRecordHeaderSize = 12;
  static constexpr UINT kDirectoryPairSize = 8;

  static CGifManagement& GetInstance();

  CGifManagement();
  CGifManagement(const CGifManagement&) = delete;
  CGifManagement& operator=(const CGifManagement&) = delete;
  ~CGifManagement() override;

  // The whole library. A refused record (another magic, a zero size or count, or a
  // directory that does not fit the record) leaves the library as it was.
  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  virtual int SaveCopyList(BYTE* out, UINT capacity);
  // Adds the entries whose GUID the library does not have yet; the entries it has stay as
  // they are. Returns the record's size, 0 when refused.
  virtual int MergeLoad(const BYTE* data, UINT length);

  tagGifEntry* AddGif(BYTE importType, LPCSTR description, const BYTE* gif, UINT length, const CWordArray& frames);
  BOOL UpdateGif(const GUID* id, BYTE importType, LPCSTR description, const CWordArray& frames);
  BOOL RemoveByGuid(const GUID* id);
  void RemoveAll();
  tagGifEntry* FindByGuid(const GUID* id) const;
  tagGifEntry* GetAt(int index) const;
  int GetCount() const { return static_cast<int>(m_entries.size()); }

  void AddToCopyList(const GUID* id);
  void ClearCopyList() { m_copyList.clear(); }
  int GetCopyListCount() const { return static_cast<int>(m_copyList.size()); }

 private:
  using EntryList = std::vector<std::unique_ptr<tagGifEntry>>;

  static void SetFields(tagGifEntry& entry, BYTE importType, LPCSTR description, const CWordArray& frames);
  static int SaveEntries(const std::vector<const tagGifEntry*>& entries, BYTE* out, UINT capacity);
  static int ParseRecord(const BYTE* data, UINT length, EntryList& entries);

  EntryList m_entries;
  std::vector<const tagGifEntry*> m_copyList;  // entries of the library, not owned
};

// "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", upper case, no braces.
void GuidToText(const GUID* id, CString& text);
// Parts the text does not supply are 0.
void GuidFromText(GUID* id, LPCSTR text);
BOOL GuidEquals(const GUID* a, const GUID* b);
