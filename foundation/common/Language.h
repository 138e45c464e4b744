// The UI language of the process and the texts of the string tables.
//
// Every text the editor shows lives in the string tables under a numeric id, once in English
// (1033) and once in Chinese (2052). The language is chosen once at start-up and holds for the
// life of the process. Attributes are named by string-table texts, so a text is also
// recognised in either language: a project saved under the other language still binds.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CLanguage {
 public:
  static constexpr int kTextRingSize = 8;
  static constexpr UINT kMarkerResourceId = 277;
  static constexpr DWORD kMarkerSize = 16;

  static CLanguage& GetInstance();

  CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;
  virtual ~CLanguage() = default;

  // 1 Chinese, 0 English.
  int GetLanguage() const { return m_nLanguage; }
  int IsChinese() const { return m_nLanguage == 1 ? 1 : 0; }

  // Start-up: the stored choice, else the system's locale; a language marker in the
  // executable's own resources (an exported program) overrides both.
  void SelectLanguage();
  // A choice for this process alone (the developers' tools): the stored choice stays.
  void ChooseLanguage(int chinese) { m_nLanguage = chinese ? 1 : 0; }
  // Makes the chosen language's table the one that plain string loading finds.
  void ApplyLanguage();

  // The text in one of the calling thread's own buffers: valid, and unchanged, for the next
  // kTextRingSize - 1 calls of LoadText on the same thread, whatever other threads load. A
  // missing id gives an empty text.
  LPCSTR LoadText(UINT id);
  // The same text as one process-wide copy that stays valid until exit; equal texts loaded
  // this way share their pointer. Attribute names are taken from here.
  LPCSTR LoadSharedText(UINT id);
  void LoadString(CString& out, UINT id);
  // 1 and the text when the table of that language has it; 0 and `out` unchanged otherwise.
  int LoadChineseText(CString& out, UINT id);
  int LoadEnglishText(CString& out, UINT id);

  // 1 when `text` is text `id` of the chosen language or, failing that, of the other one.
  int IsTextOf(LPCSTR text, UINT id);
  // As IsTextOf; when the text is only the other language's, `out` receives the chosen
  // language's text and `changed` is set to 1 (the caller clears it first).
  int TranslateText(LPCSTR text, UINT id, int& changed, CString& out);
  // The same for a text interned (InternedText.h), as attribute names are: it is a table's
  // text only where it is that text's one copy, so no characters are compared. `chosen`
  // receives the chosen language's copy when the text is only the other language's.
  int IsSharedTextOf(LPCSTR shared, UINT id);
  int TranslateSharedText(LPCSTR shared, UINT id, LPCSTR& chosen);

  // 1 and the marker's language when the running executable carries one of the two markers.
  int ReadLanguageMarker(int& flag);
  // Writes the chosen language's marker into an executable opened for resource update.
  int WriteLanguageMarker(HANDLE update);

  // The two marker values, for the exporters' tests and tools.
  static const BYTE* ChineseMarker();
  static const BYTE* EnglishMarker();

 private:
  enum class TextMatch { kNone, kChosen, kOther };
  // Compares with text `id` of the chosen language, then of the other one.
  TextMatch MatchText(LPCSTR text, UINT id);
  TextMatch MatchSharedText(LPCSTR shared, UINT id);
  LANGID ChosenLanguageId() const { return m_nLanguage ? m_chineseLanguage : m_englishLanguage; }
  LANGID OtherLanguageId() const { return m_nLanguage ? m_englishLanguage : m_chineseLanguage; }

  int m_nLanguage = 1;
  LANGID m_chineseLanguage = LANG_CHINESE_SIMPLIFIED;
  LCID m_chineseLocale = LANG_CHINESE_SIMPLIFIED;
  LANGID m_englishLanguage = LANG_ENGLISH_US;
  LCID m_englishLocale = LANG_ENGLISH_US;
};

// Loads text `id` from the string table of exactly `language`; 1 when found (a missing or
// empty entry is not found), the text converted to the thread's ANSI code page.
int LoadStringForLanguage(CString& out, HMODULE module, UINT id, LANGID language);

// Texts are converted once per thread and kept by id, language and code page; a change of
// the UI language drops what every thread kept. Exposed for the editor's language switch.
void ForgetCachedTexts();
