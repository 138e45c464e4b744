// The reader of PLC documentation files (.KLPC): a u32 length L, then L bytes enciphered with
// AES-128 in whole blocks; the plaintext is a u32 size N and the LZW codes of N bytes, which
// are nested records {u32 tag, u32 length, u32 elementSize, payload}. The reader keeps only
// the soft element comments (the annotation table, top-level tag 2).
//
// Every length comes from the file, so every read stays inside the file and the decompressed
// buffer; a file whose lengths or codes do not hold together is reported damaged and yields
// no comments at all.
#pragma once

#include <cstddef>
#include <memory>

#include "devices/plc/MemoryNoteManager.h"
#include "platform/win/WinTypes.h"

class AES;

class CKLPLC_FileLoad {
 public:
  // The most decompressed bytes a documentation file may announce.
  static constexpr DWORD kMaxDecodedSize = 64u << 20;
  static constexpr std::size_t kHeaderSize = 12;
  static constexpr DWORD kAnnotationTableTag = 2;
  // Where the document key lives in the profile; the default is the key the PLC package uses.
  static constexpr char kKeySection[] = "PLC_DOCUMENT";
  static constexpr char kKeyName[] = "FILE_KEY";

  // The key comes from the application's profile.
  CKLPLC_FileLoad();
  ~CKLPLC_FileLoad();
  CKLPLC_FileLoad(const CKLPLC_FileLoad&) = delete;
  CKLPLC_FileLoad& operator=(const CKLPLC_FileLoad&) = delete;

  // 0 when the file cannot be opened, else 1, also when nothing was found or the file is
  // damaged (IsDamaged says which).
  int Load(LPCSTR path);
  // The same on the bytes of a whole file.
  int LoadBytes(const BYTE* data, std::size_t size);
  // The table of the last read, or null when it held none or was damaged; owned by the reader.
  MemoryNoteManager* GetNotes() const { return m_pNotes.get(); }
  BOOL IsDamaged() const { return m_bDamaged; }
  // Why the last read was damaged, for the message the user sees (never the key).
  LPCSTR GetError() const { return m_pError; }

  // The 16-byte document key: the profile's hex text when it is a whole key, else the default.
  static void ReadDocumentKey(BYTE* key16);

 private:
  struct Header {
    DWORD tag = 0;
    DWORD length = 0;
    DWORD elementSize = 0;
  };
  using Span = std::pair<const BYTE*, std::size_t>;

  int Damaged(LPCSTR why);
  void WalkRecords(const BYTE* data, std::size_t size);
  bool ParseAnnotationTable(const BYTE* data, std::size_t size);
  static bool ParseArea(const BYTE* data, std::size_t size, MemoryNoteManager::AreaMap& areas);
  static bool ParseNote(const BYTE* data, std::size_t size, MemoryNoteManager::NoteMap& notes);
  // The member header at `position` and its payload, when the payload lies inside `size`.
  static bool TakeMember(const BYTE* data, std::size_t size, std::size_t& position, Header& header, Span& payload);
  static bool ReadOneInt(const Header& header, const Span& payload, INT& value);

  std::unique_ptr<AES> m_pAes;
  std::unique_ptr<MemoryNoteManager> m_pNotes;
  BOOL m_bDamaged = FALSE;
  LPCSTR m_pError = "";
};
