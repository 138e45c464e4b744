// The project's soft element notes: per element type, per address, a name (such as X17 or
// D100) and a free note. They are not stored with the project; they come from the defaults
// of the type table, from an imported PLC documentation file and from edits in the
// annotation dialog, and last as long as the project object.
#pragma once

#include <map>

#include "foundation/interfaces/ISerialize.h"
#include "platform/win/String.h"

class CProject;
class MemoryNoteManager;

struct tagSoftElementNote {
  static constexpr int kNoteSize = 128;
  static constexpr int kNameSize = 12;
  static constexpr int kMaxNameLength = 7;
  INT code = 0;
  INT address = 0;
  BYTE zero[8] = {};
  char note[kNoteSize] = {};
  char name[kNameSize] = {};
};
static_assert(sizeof(tagSoftElementNote) == 156, "the dialog receives 156-byte records");

class CSoftElementAnnotationMG : public COM_INTERFACE_EX::ISerialize {
 public:
  static constexpr int kTypeCount = 10;
  static constexpr int kUnknownCode = 254;
  using NoteMap = std::map<INT, tagSoftElementNote>;

  explicit CSoftElementAnnotationMG(CProject* project = nullptr);
  ~CSoftElementAnnotationMG() override;
  CSoftElementAnnotationMG(const CSoftElementAnnotationMG&) = delete;
  CSoftElementAnnotationMG& operator=(const CSoftElementAnnotationMG&) = delete;

  static int TypeIndexToCode(int index);
  static int GetTypePrefix(int index, CString& prefix);
  static int GetPrefixByCode(int code, CString& prefix);
  static void GetNameFormat(int code, CString& format);
  // The code of the first type whose prefix begins with the first n characters of text.
  static int FindTypeByPrefix(int* code, const char* text, int n);
  // Octal addresses for X and Y, decimal for the others.
  static BOOL IsOctalCode(int code) { return code == 1 || code == 2 ? TRUE : FALSE; }
  // The longest start of a text that fits `maxBytes` without splitting a double-byte character.
  static int CutToCharacters(const char* text, int maxBytes);

  int GetCount(int code) const;
  int MoveFirst(int code);
  int GetNext(int code, tagSoftElementNote* out);
  void ImportNotes(MemoryNoteManager* notes);
  void SetNote(int code, int address, const char* text);
  void SetNoteByName(const char* name, const char* text);

 private:
  // The default records run to tens of thousands; they are made on first use, not with every
  // project (most projects never open the notes).
  void BuildDefaults() const;
  static void CopyNote(char* out, const char* text);

  mutable std::map<INT, NoteMap> m_notes;
  mutable bool m_bDefaultsBuilt = false;
  CProject* m_pProject = nullptr;
  int m_cursorCode = kUnknownCode;
  NoteMap::const_iterator m_cursor;
};
