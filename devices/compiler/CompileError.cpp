/*
 * Collects the problems of a check as entries it owns and turns each into the texts and colour of
 * one table row. FillListView walks the list and derives location, message and action from an
 * entry's code and value. Fixed texts come from tables searched by code; the other messages are
 * patterns of the string table filled with numbers or names. Rows follow list order, which is how
 * GetEntryAtRow finds an entry again.
 */
#include "devices/compiler/CompileError.h"

#include <initializer_list>

#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXCtrlList.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/ControlFactory.h"
#include "project/ScreenBase.h"
#include "platform/win/String.h"

namespace {

constexpr UINT kRegisterKindTexts[] = {10110, 10111, 10112, 10123, 10124, 10125};
constexpr int kRegisterKindCount = 6;
constexpr UINT kDisplayControlText = 7018;
constexpr UINT kPLCStationText = 7023;
constexpr UINT kInvalidDataText = 10930;  // "Please input valid data. (%s)"
constexpr UINT kValueOutsideTypeText = 8579;  // "%s (%s) is outside the range of its data type [%s, %s]"
constexpr UINT kJumpModifyText = 13260;
constexpr UINT kDeleteDirectlyText = 13261;
constexpr COLORREF kJumpModifyColor = 0xFFCCAA;
constexpr COLORREF kDeleteDirectlyColor = 0xCCD0FF;

// Codes whose location and message are plain texts of the string table.
struct PlainCode {
  int code;
  UINT location;  // 0 for control errors
  UINT message;
};

// Searched before FilledMessage, so a code listed here never reaches its switch. The entries with
// location 0 are all control errors, which FormatProjectLocation turns away before it reads this
// table.
constexpr PlainCode kPlainCodes[] = {
    {1, 0, 8550},       {2, 0, 8552},       {3, 0, 8551},       {4, 0, 8553},       {10, 0, 8559},
    {100, 10110, 8554}, {101, 10111, 8555}, {102, 10112, 8556}, {103, 10123, 8561}, {104, 10124, 8562},
    {105, 10125, 8563}, {170, 0, 8568},     {171, 0, 8569},     {180, 13050, 8575}, {190, 13050, 8576},
};

// Codes whose location is a plain text and whose message is filled in below.
struct LocatedCode {
  int code;
  UINT location;
};

constexpr LocatedCode kLocatedCodes[] = {
    {110, 13203}, {120, 13204}, {121, 13205}, {122, 13205}, {130, 13205}, {140, 11411}, {150, 12800}, {151, 12800}, {200, 13204},
};

CString Text(UINT id) { return CString(CLanguage::GetInstance().LoadText(id)); }

CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// Fills the "%d" and "%s" of a string-table text with the given texts in order. The texts
// come from the tables, so a translation with other or fewer placeholders must not reach a
// printf-style call.
CString Fill(const CString& pattern, std::initializer_list<CString> values) {
  // With the values 5 and 7, "%d%% of %d" becomes "5% of 7". A placeholder with no value left
  // stays in the text as written, and values with no placeholder are dropped.
  CString out;
  auto next = values.begin();
  for (int i = 0; i < pattern.GetLength(); ++i) {
    const char c = pattern[i];
    const char following = i + 1 < pattern.GetLength() ? pattern[i + 1] : '\0';
    if (c == '%' && following == '%') {
      out += '%';
      ++i;
    } else if (c == '%' && (following == 'd' || following == 's') && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

CString RealNumber(double value) {
  CString text;
  // Fifteen digits show a whole number such as 99999999999 in full, without an exponent, and still
  // print 0.1 as 0.1.
  text.Format("%.15g", value);
  return text;
}

// "Max (99999999999) is outside the range of its data type [-32768, 32767]".
CString ValueOutsideTypeMessage(const tagCompileErrorEntry& entry) {
  CAttrList* data = entry.control ? entry.control->GetDataAttributes() : nullptr;
  CAttributeBase* attribute = data ? data->GetAttributeAt(entry.value) : nullptr;
  double low = 0, high = 0;
  // The entry holds only a position, so the attribute is looked up again here. Without an
  // attribute or a known range the message stays empty.
  if (!attribute || !entry.control->GetValueTypeRange(attribute, low, high)) return CString();
  const VARIANT& value = attribute->Value();
  // A real value is read directly, because a number such as 99999999999 would not survive the way
  // through an int.
  const double held = value.vt == VT_R8 ? value.dblVal : static_cast<double>(attribute->ToInt());
  return Fill(Text(kValueOutsideTypeText),
              {CString(attribute->GetName() ? attribute->GetName() : ""), RealNumber(held), RealNumber(low),
               RealNumber(high)});
}

// 0x00020001 splits into low word 1 and high word 2.
int LowWord(int value) { return value & 0xFFFF; }
int HighWord(int value) { return (static_cast<unsigned>(value) >> 16) & 0xFFFF; }

CString RegisterKindName(int kind) {
  CString name;
  CCompileError::GetSystemRegisterName(kind, name);
  return name;
}

CString FilledMessage(const tagCompileErrorEntry& entry) {
  const int value = entry.value;
  switch (entry.code) {
    // For codes 5 and 6 the value is not printed but selects the text: 1 and 2 each have their
    // own, and any other value gets the general one.
    case 5:
      return Text(value == 1 ? 8572 : value == 2 ? 8574 : 8570);
    case 6:
      return Text(value == 1 ? 8573 : value == 2 ? 8574 : 8571);
    // Codes 7 and 8 reuse the messages of codes 3 and 4 and add a suffix in brackets.
    case 7:
      return Text(8551) + Fill(" (%s)", {Text(kDisplayControlText)});
    case 8:
      return Text(8553) + Fill(" (%s)", {Text(kDisplayControlText)});
    case CCompileError::kPLCStation:
      return Fill(Text(kInvalidDataText), {Text(kPLCStationText)});
    case CCompileError::kValueOutsideType:
      return ValueOutsideTypeMessage(entry);
    case 110:
      return Fill(Text(8557), {Number(value)});
    case 120:
      return Fill(Text(8558), {Number(value)});
    case 121:
      return Fill(Text(8578), {Number(value)});
    case CCompileError::kFormulaDefault:
      return Fill(Text(8580), {Number(value)});
    case 130:
      return Fill(Text(8560), {Number(value), Number(CCompileError::kFormulaMaxLength)});
    case 140:
      // The value packs two register kinds: 0x00030001 names kind 1 first, then kind 3.
      return Fill(Text(8564), {RegisterKindName(LowWord(value)), RegisterKindName(HighWord(value))});
    case 150:
      // Values of codes 150 and 151 count from 0 and the texts from 1. For code 151, 0x00020000
      // prints 1 and then 3.
      return Fill(Text(8565), {Number(value + 1)});
    case 151:
      return Fill(Text(8566), {Number(LowWord(value) + 1), Number(HighWord(value) + 1)});
    case 160:
      return Fill(Text(8567), {Number(LowWord(value)), Number(HighWord(value))});
    case 200:
      return Fill(Text(8577), {Number(value)});
    default:
      return CString();
  }
}

}  // namespace

CCompileError::CCompileError() = default;

CCompileError::~CCompileError() { RemoveAll(); }

// The list owns the entry from here on, but the screen and control are only borrowed: they must
// still exist whenever the entry is formatted.
POSITION CCompileError::AddItem(int code, int value, CScreenBase* owner, CControlBase* control) {
  auto* entry = new tagCompileErrorEntry{owner, control, code, value};
  return m_entries.AddTail(entry);
}

void CCompileError::RemoveAll() {
  // GetNext moves the position on before the entry is deleted. The nodes still hold the dead
  // pointers until the RemoveAll below, so nothing may read the list in between.
  for (POSITION position = m_entries.GetHeadPosition(); position;) delete m_entries.GetNext(position);
  m_entries.RemoveAll();
}

void CCompileError::GetSystemRegisterName(int kind, CString& out) {
  // The kind can be half of a packed detail value, anything up to 65535, so it is checked before
  // it indexes the table.
  if (kind < 0 || kind >= kRegisterKindCount) {
    out.Empty();
    return;
  }
  out = Text(kRegisterKindTexts[kind]);
}

BOOL CCompileError::IsControlError(int code) {
  return (code >= 1 && code <= 99) || code == kHistoryCurveNoMax || code == kHistoryCurveNoMin ? TRUE : FALSE;
}

void CCompileError::GetActionText(int code, CString& out) {
  out = Text(SuggestsDelete(code) ? kDeleteDirectlyText : kJumpModifyText);
}

COLORREF CCompileError::GetActionColor(int code) {
  return SuggestsDelete(code) ? kDeleteDirectlyColor : kJumpModifyColor;
}

void CCompileError::FormatErrorMessage(const tagCompileErrorEntry& entry, CString& out) {
  for (const PlainCode& plain : kPlainCodes) {
    if (plain.code == entry.code) {
      out = Text(plain.message);
      return;
    }
  }
  out = FilledMessage(entry);
}

BOOL CCompileError::FormatProjectLocation(const tagCompileErrorEntry& entry, CString& out) {
  out.Empty();
  if (IsControlError(entry.code)) return FALSE;
  // Code 160 is in neither table. Without a screen its placeholder is filled with nothing, so the
  // user sees no bare "%s".
  if (entry.code == kTooManyAlarmBars) {
    if (entry.owner) return FALSE;  // the screen's name comes from the screen itself
    out = Fill(Text(13253), {CString()});
    return TRUE;
  }
  for (const PlainCode& plain : kPlainCodes) {
    if (plain.code == entry.code) {
      out = Text(plain.location);
      return TRUE;
    }
  }
  for (const LocatedCode& located : kLocatedCodes) {
    if (located.code == entry.code) {
      out = Text(located.location);
      return TRUE;
    }
  }
  // A code found in neither table still counts as a project error, with an empty location.
  return TRUE;
}

void CCompileError::FormatLocation(const tagCompileErrorEntry& entry, CString& out) {
  // A FALSE result means the text has to be built from the entry's screen and control, as follows.
  if (FormatProjectLocation(entry, out)) return;
  const CString screenName = entry.owner ? entry.owner->GetPageName() : CString();
  if (entry.code == kTooManyAlarmBars) {
    out = Fill(Text(13253), {screenName});
    return;
  }
  CString controlName;
  // A type name T and ID 12 give "T_12"; without a control the name stays blank.
  if (entry.control) {
    CString typeName;
    GetControlTypeName(entry.control->GetType(), typeName);
    controlName = typeName + "_" + Number(entry.control->GetID());
  }
  out = Fill(Text(13251), {screenName, controlName});
}

void CCompileError::FillListView(COM_GUI_EX::CGUIEXCtrlList* list) {
  // With no entries the view is left as it is, rows of an earlier fill included.
  if (!list || m_entries.IsEmpty()) return;
  list->DeleteAllItems();
  int row = 0;
  for (POSITION position = m_entries.GetHeadPosition(); position; ++row) {
    const tagCompileErrorEntry* entry = m_entries.GetNext(position);
    CString location;
    CString message;
    CString action;
    FormatLocation(*entry, location);
    FormatErrorMessage(*entry, message);
    GetActionText(entry->code, action);
    // The first column counts from 1 for the reader, the hidden one from 0.
    list->InsertItem(row, Number(row + 1));
    // The hidden column names the entry by its place in the list; a click finds the entry
    // again by its row, never by reading this text back.
    list->SetItemText(row, 1, Number(row));
    list->SetItemText(row, 2, location);
    list->SetItemText(row, 3, message);
    list->SetItemText(row, 4, action);
    list->SetCellBkColor(row, 4, GetActionColor(entry->code));
  }
}

// Counts from the head, in the order FillListView inserted the rows, so the answer fits the view
// only while the list has not been rebuilt since the fill.
tagCompileErrorEntry* CCompileError::GetEntryAtRow(int row) {
  if (row < 0) return nullptr;
  int at = 0;
  for (POSITION position = m_entries.GetHeadPosition(); position; ++at) {
    tagCompileErrorEntry* entry = m_entries.GetNext(position);
    if (at == row) return entry;
  }
  return nullptr;
}
