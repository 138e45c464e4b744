/*
 * Parses a dialog script and compiles it to a template. Load hands each line to ParseLine, which
 * picks the statement by its first word and stores the result in the members; CONTROL lines go on
 * to ParseControl, which appends to m_controls. The helpers read from a shared string stream, each
 * taking its fields and leaving the rest of the line to the next. Bytes then feeds the collected
 * state to the template writer. Load sets m_where before each line, because ParseControl copies it
 * into the control for later duplicate messages.
 */
#include "tools/rescomp/DialogScript.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/StaticControl.h"
#include "platform/win/CodePage.h"
#include "tools/rescomp/ScriptText.h"

namespace {

// One table serves STYLE, EXSTYLE and the control styles, so a known name is accepted in any of
// the three places, whether or not it fits there. Names are case-sensitive.
const std::map<std::string, DWORD>& StyleNames() {
  static const std::map<std::string, DWORD> names = {
      {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
      {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION},
      {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL},
      {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
      {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
      {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME}, {"WS_EX_TOPMOST", WS_EX_TOPMOST},
      {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT}, {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
      {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
      {"WS_EX_APPWINDOW", WS_EX_APPWINDOW}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
      {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME},
      {"DS_3DLOOK", DS_3DLOOK}, {"DS_FIXEDSYS", DS_FIXEDSYS}, {"DS_NOFAILCREATE", DS_NOFAILCREATE},
      {"DS_CONTROL", DS_CONTROL}, {"DS_CENTER", DS_CENTER}, {"DS_SHELLFONT", DS_SHELLFONT},
      {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
      {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
      {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
      {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT}, {"BS_NOTIFY", BS_NOTIFY},
      {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
      {"SS_BITMAP", SS_BITMAP}, {"SS_NOTIFY", SS_NOTIFY}, {"SS_CENTERIMAGE", SS_CENTERIMAGE}, {"SS_NOPREFIX", SS_NOPREFIX},
      {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
      {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
      {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
      {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN}, {"ES_NUMBER", ES_NUMBER},
      {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
      {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL}, {"CBS_SORT", CBS_SORT},
      {"CBS_HASSTRINGS", CBS_HASSTRINGS}, {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
  };
  return names;
}

// These are the numbers the DLGTEMPLATE format reserves for the predefined window classes. The
// lookup is case-sensitive, so "button" is not found here and is stored as a class name.
const std::map<std::string, WORD>& ClassNumbers() {
  static const std::map<std::string, WORD> numbers = {{"Button", 0x80}, {"Edit", 0x81},      {"Static", 0x82},
                                                      {"ListBox", 0x83}, {"ScrollBar", 0x84}, {"ComboBox", 0x85}};
  return numbers;
}

using script_text::ParseNumber;
using script_text::ParseQuoted;
using script_text::Trim;

// "A | B | NOT C | 0x10" → the bits of A, B and 0x10 without those of C.
bool ParseStyles(const std::string& text, DWORD& style, std::string& problem) {
  std::stringstream stream(text);
  std::string part;
  // Works on the style passed in, from left to right, so a later part wins: "WS_BORDER | NOT
  // WS_BORDER" ends without the bit, the reverse order with it. On failure the parts before the
  // bad one have already been applied.
  while (std::getline(stream, part, '|')) {
    part = Trim(part);
    bool remove = false;
    if (part.rfind("NOT ", 0) == 0) {
      remove = true;
      part = Trim(part.substr(4));
    }
    long number = 0;
    DWORD bits = 0;
    // Names come first, then numbers. The number range stops at 0x7FFFFFFF, so the top bit, which
    // is WS_POPUP, can only be given by name.
    if (const auto it = StyleNames().find(part); it != StyleNames().end())
      bits = it->second;
    else if (ParseNumber(part, 0, 0x7FFFFFFF, number))
      bits = static_cast<DWORD>(number);
    else {
      problem = "unknown style '" + part + "'";
      return false;
    }
    // Clearing takes away each bit of the value: NOT WS_CAPTION also removes WS_BORDER and
    // WS_DLGFRAME, which it is made of. A style with the value 0, such as SS_LEFT, changes
    // nothing.
    style = remove ? (style & ~bits) : (style | bits);
  }
  return true;
}

// Reads x, y, width and height but stores edges: "7 7 100 12" becomes left 7, top 7, right 107,
// bottom 19. Each number must fit the 16-bit fields of a dialog template. The stream is left after
// the fourth number, where ParseControl goes on to read the styles.
bool ParseRect(std::istringstream& stream, RECT& rect, std::string& problem) {
  long values[4] = {};
  for (long& value : values) {
    std::string field;
    if (!(stream >> field) || !ParseNumber(field, -32768, 32767, value)) {
      problem = "expected x y width height in dialog units";
      return false;
    }
  }
  if (values[2] < 0 || values[3] < 0) {
    problem = "a negative width or height";
    return false;
  }
  rect = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[0] + values[2]),
              static_cast<LONG>(values[1] + values[3])};
  return true;
}

// Takes what the earlier reads left on the line; an empty string when nothing is left.
std::string RestOf(std::istringstream& stream) {
  std::string rest;
  std::getline(stream, rest);
  return Trim(rest);
}

}  // namespace

bool CDialogScript::Load(const std::filesystem::path& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path.string() + ": cannot read the dialog");
    return false;
  }
  const std::size_t before = errors.size();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // The file is opened in binary mode, so a CRLF line still carries its carriage return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_where = path.string() + ":" + std::to_string(number);
    std::string problem;
    if (!ParseLine(line, problem)) errors.push_back(m_where + ": " + problem);
  }
  // Statements may come in any order, so a missing one is known only after the last line. CAPTION
  // and FONT are not required; without them the caption and face name stay empty and the point
  // size 0.
  if (!m_hasRect) errors.push_back(path.string() + ": the dialog has no RECT");
  if (!m_hasStyle) errors.push_back(path.string() + ": the dialog has no STYLE");
  // Only errors added by this call count, so a list that already holds problems of other scripts
  // does not make this one fail.
  return errors.size() == before;
}

bool CDialogScript::ParseLine(const std::string& line, std::string& problem) {
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return true;
  std::istringstream stream(trimmed);
  std::string keyword;
  stream >> keyword;
  std::string rest = RestOf(stream);
  std::string after;
  if (keyword == "CAPTION") return ParseQuoted(rest, m_caption, after, problem);
  if (keyword == "FONT") {
    std::istringstream fields(rest);
    std::string size;
    long points = 0;
    fields >> size;
    if (!ParseNumber(size, 1, 72, points)) {
      problem = "expected FONT <points 1..72> \"<face>\"";
      return false;
    }
    m_pointSize = static_cast<WORD>(points);
    return ParseQuoted(RestOf(fields), m_faceName, after, problem);
  }
  // The flag takes the result of the parse, so only a statement that was understood counts as
  // present.
  if (keyword == "STYLE") return (m_hasStyle = ParseStyles(rest, m_style, problem));
  if (keyword == "EXSTYLE") return ParseStyles(rest, m_exStyle, problem);
  if (keyword == "RECT") {
    std::istringstream fields(rest);
    return (m_hasRect = ParseRect(fields, m_rect, problem));
  }
  if (keyword == "CONTROL") return ParseControl(rest, problem);
  problem = "unknown statement '" + keyword + "'";
  return false;
}

bool CDialogScript::ParseControl(const std::string& rest, std::string& problem) {
  std::istringstream stream(rest);
  std::string className;
  std::string id;
  long idValue = 0;
  if (!(stream >> className >> id) || !ParseNumber(id, -1, 65535, idValue)) {
    problem = "expected CONTROL <class> <id -1..65535> \"<text>\" x y width height [styles]";
    return false;
  }
  Control control;
  control.where = m_where;
  // An id of -1 becomes 0xFFFF here, the same value as 65535.
  control.id = static_cast<WORD>(idValue);
  if (const auto it = ClassNumbers().find(className); it != ClassNumbers().end())
    control.classNumber = it->second;
  else
    control.className = platform::Utf8ToWide(className);
  // The text may contain blanks, so it is parsed as a quoted string from the rest of the line; the
  // rectangle and styles are then read from what follows the closing quote.
  std::string afterText;
  if (!ParseQuoted(RestOf(stream), control.text, afterText, problem)) return false;
  std::istringstream fields(afterText);
  if (!ParseRect(fields, control.rect, problem)) return false;
  // Set before the styles are parsed, so that the script's styles add to these bits and NOT
  // WS_VISIBLE can take one away.
  control.style = WS_CHILD | WS_VISIBLE;
  const std::string styles = RestOf(fields);
  if (!styles.empty() && !ParseStyles(styles, control.style, problem)) return false;
  // A static's id may repeat (0xFFFF, -1); any other id names one control.
  const bool unnamed = control.id == 0xFFFF || (control.classNumber == 0x82 && control.id == 0);
  // The id 0xFFFF may repeat for a control of any class, 0 only for a Static; a second Button with
  // id 0 is refused. Ids are compared after the cast to WORD, while the message shows the id as
  // written.
  for (const Control& other : m_controls) {
    if (!unnamed && other.id == control.id) {
      problem = "control id " + id + " is already used at " + other.where;
      return false;
    }
  }
  m_controls.push_back(std::move(control));
  return true;
}

std::vector<BYTE> CDialogScript::Bytes() const {
  platform::ui::CDialogTemplateWriter writer(m_style, m_exStyle, m_rect, m_caption, m_pointSize, m_faceName);
  // Items are written in script order, which is also the tab order of the dialog, so moving a
  // CONTROL line changes how the keyboard walks through it. A class number of 0 means the class
  // goes in by name.
  for (const Control& control : m_controls) {
    if (control.classNumber)
      writer.AddItem(control.style, 0, control.rect, control.id, control.classNumber, control.text);
    else
      writer.AddItem(control.style, 0, control.rect, control.id, control.className, control.text);
  }
  return writer.Bytes();
}
