// Model texts are narrow strings in the system code page. A text the code page cannot hold
// is kept as Unicode through a marker inside the narrow string: either the UTF-16 code units
// written out inline, or the id of an entry of this project-wide table of UTF-16 strings.
// The table is saved with the project and with copied controls (only the entries that the
// saved texts mark as used) and merged in when controls are pasted.
#pragma once

#include <memory>
#include <vector>

#include "foundation/common/A2W.h"
#include "foundation/interfaces/ISerialize.h"
#include "platform/win/Collections.h"
#include "platform/win/WinTypes.h"

class CString;

class CUnicodeStringMG : public COM_INTERFACE_EX::ISerialize {
 public:
  struct tagUnicodeStrSaveData {
    DWORD id = 0;
    WORD length = 0;
    std::vector<WCHAR> text;  // length units and a terminating 0
  };

  static constexpr int kMarkerPrefixLength = 12;
  static constexpr int kIndexMarkerLength = 20;
  static constexpr int kMaxInlineUnits = 4096;
  // Every decoded text is returned in one buffer of this many units, terminator included.
  static constexpr int kDecodedCapacity = 2000;
  static constexpr DWORD kHeaderWords[4] = {0x0D3CB4DD, 0x3E6C4068, 0xACE07F7E, 0xDAB54B16};
  static constexpr DWORD kEntryTag = 0xDAB54B16;
  static constexpr UINT kHeaderSize = 18;
  static constexpr UINT kEntryHeaderSize = 10;

  static CUnicodeStringMG& GetInstance();

  CUnicodeStringMG();
  CUnicodeStringMG(const CUnicodeStringMG&) = delete;
  CUnicodeStringMG& operator=(const CUnicodeStringMG&) = delete;
  ~CUnicodeStringMG() override;

  int Load(const BYTE* data, UINT length) override;
  int Save(BYTE* out, UINT capacity) override;
  virtual int LoadEntry(const BYTE* data, UINT length);
  virtual int SaveEntry(const tagUnicodeStrSaveData& entry, BYTE* out, UINT capacity);
  virtual void ClearUsedMarks() { m_usedIds.RemoveAll(); }
  virtual int MergeLoad(const BYTE* data, UINT length);
  virtual int MergeLoadEntry(const BYTE* data, UINT length);

  // 0 when the text went into `out` as plain narrow text; nonzero when a marker did.
  int EncodeText(LPCWSTR text, CString& out, BOOL inlineForm);
  // The text of a marker, or with `convertPlain` the conversion of a plain text; null for
  // an unknown id. The result is valid until the next decode.
  LPCWSTR DecodeText(LPCSTR text, BOOL convertPlain);
  static BOOL IsMarker(LPCSTR text);
  static BOOL IsIndexMarker(LPCSTR text);
  static BOOL IsInlineMarker(LPCSTR text);
  // The bytes the marker at the start of `text` takes (its prefix, count and the code units it
  // carries, never past the text's end); 0 when no marker starts there.
  static int MarkerLength(LPCSTR text);
  // The id of an index-form marker; FALSE for any other text.
  static BOOL ParseIndexMarker(LPCSTR text, DWORD& id);
  void MarkTextUsed(LPCSTR text);
  BOOL IsIdUsed(DWORD id) const;
  // Rewrites the id of an index-form marker naming `from` in place.
  static BOOL ReplaceIndex(LPSTR text, DWORD from, DWORD to);

  static void ToNarrow(LPCWSTR text, CString& out);
  LPCWSTR ToWide(LPCSTR text) { return m_converter.Convert(text); }
  static void AppendCodeUnitsHex(const WCHAR* units, int count, CString& out);
  static LPCSTR GetIndexMarkerPrefix();

  DWORD AddText(const WCHAR* units, WORD count);
  const tagUnicodeStrSaveData* FindText(const WCHAR* units, WORD count) const;
  LPCWSTR GetTextById(DWORD id);
  void RemoveAll();

  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  const tagUnicodeStrSaveData* GetEntryAt(int index) const;
  DWORD GetNextId() const { return m_nextId; }

 private:
  static BOOL HasValidHeader(const BYTE* data, UINT length, WORD& count);
  // Reads one stored entry; `entry` stays null for an entry that adds nothing. Returns the
  // bytes read, never more than `length`.
  static int ReadEntry(const BYTE* data, UINT length, std::unique_ptr<tagUnicodeStrSaveData>& entry);
  const tagUnicodeStrSaveData* FindById(DWORD id) const;
  LPCWSTR CopyToDecoded(const WCHAR* units, std::size_t count);
  LPCWSTR DecodeInline(LPCSTR text);
  void EncodeInline(LPCWSTR text, std::size_t length, CString& out) const;
  void EncodeIndex(LPCWSTR text, std::size_t length, CString& out);

  WCHAR m_decoded[kDecodedCapacity] = {};
  clsA2W m_converter;
  CDWordArray m_usedIds;
  std::vector<std::unique_ptr<tagUnicodeStrSaveData>> m_entries;
  DWORD m_nextId = 0;
};
