// Dialog templates in the desktop platform's binary layout: DLGTEMPLATE with its
// DLGITEMTEMPLATE items (what the resource compiler writes and what callers build in
// memory), and the extended DLGTEMPLATEEX form. Parsing is bounds-checked: a template
// whose counts or texts run past its bytes is refused.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATE = const DLGTEMPLATE*;
using LPCDLGTEMPLATEA = LPCDLGTEMPLATE;

namespace platform::ui {

// A text or a number, as templates name classes, menus and item titles.
struct TemplateName {
  bool isNumber = false;
  WORD number = 0;
  std::string text;  // in the ANSI code page
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in dialog units
  DWORD id = 0;
  TemplateName className;  // numbers 0x80 … 0x85 are the standard classes
  TemplateName title;
  std::vector<BYTE> creationData;
};

class CDialogTemplate {
 public:
  // False for bytes that are not a whole template; nothing is read past `size`.
  bool Parse(const void* data, std::size_t size);

  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // in dialog units; x, y and the client area's size
  TemplateName menu;
  TemplateName className;
  std::string title;
  WORD pointSize = 0;
  std::string faceName;
  std::vector<DialogItemTemplate> items;

  // The standard class name of an item class number ("Button" for 0x80), or null.
  static LPCSTR StandardClassName(WORD number);
};

// Writes a template in the DLGTEMPLATE layout (the resource compiler and the message box
// use it). Texts are UTF-16, as the template stores them; rectangles in dialog units.
class CDialogTemplateWriter {
 public:
  CDialogTemplateWriter(DWORD style, DWORD exStyle, RECT rect, const std::u16string& title, WORD pointSize,
                        const std::u16string& faceName);
  void AddItem(DWORD style, DWORD exStyle, RECT rect, WORD id, WORD classNumber, const std::u16string& title);
  void AddItem(DWORD style, DWORD exStyle, RECT rect, WORD id, const std::u16string& className,
               const std::u16string& title);
  // The finished bytes; the item count is filled in.
  const std::vector<BYTE>& Bytes();

 private:
  void Word(WORD value);
  void DoubleWord(DWORD value);
  void Text(const std::u16string& text);
  void Align();
  void ItemHeader(DWORD style, DWORD exStyle, RECT rect, WORD id);

  std::vector<BYTE> m_bytes;
  WORD m_items = 0;
};

}  // namespace platform::ui
