// What the control classes share: making and finding their own attributes in the groups,
// reading them when they may be missing, the texts that may live in the Unicode string
// table, and the pieces every control drawing is made of (pictures, skin pictures, texts).
#pragma once

#include <initializer_list>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
// The groups, so that each converts to the list the helpers take.
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"

class CAttributeBase;
class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
}

namespace control_parts {

// A new attribute of the type code, named by the text in the current UI language and
// appended to the group; null when the group is missing.
CAttributeBase* Append(CAttrList* group, CControlBase* owner, int type, UINT nameId);
// The same, put just before `before` (appended when `before` is not in the group).
CAttributeBase* InsertBefore(CAttrList* group, CControlBase* owner, int type, UINT nameId, CAttributeBase* before);
// The same, put just after `after`.
CAttributeBase* InsertAfter(CAttrList* group, CControlBase* owner, int type, UINT nameId, CAttributeBase* after);
// The first attribute of the group named by any of the texts, in either language; a match
// takes the name in the current language. Null when none.
CAttributeBase* FindNamed(CAttrList* group, std::initializer_list<UINT> ids);
// The attribute under its name of today or, failing that, of older files; an old name
// is replaced by today's.
CAttributeBase* FindRenamed(CAttrList* group, UINT name, UINT oldName);
// The attribute `back` places before the group's last (0 is the last); null when shorter.
CAttributeBase* FromEnd(CAttrList* group, int back);
// Takes the name of the text in the current UI language; nothing for a missing attribute.
void Rename(CAttributeBase* attribute, UINT nameId);

// Missing attributes read as 0 or empty and take nothing.
int IntOf(CAttributeBase* attribute);
double DoubleOf(CAttributeBase* attribute);
LPCSTR TextOf(CAttributeBase* attribute);
int BytesLengthOf(CAttributeBase* attribute);
void SetIntOf(CAttributeBase* attribute, int value);
void SetDoubleOf(CAttributeBase* attribute, double value);
void SetBoolOf(CAttributeBase* attribute, int value);
void SetTextOf(CAttributeBase* attribute, LPCSTR text);
void SetBytesOf(CAttributeBase* attribute, const BYTE* bytes, UINT length);
void ShowOf(CAttributeBase* attribute, int shown);
// The bytes into `buffer` when it is given; the length either way (0 when missing).
int CopyBytesOf(CAttributeBase* attribute, BYTE* buffer, UINT length);

// Texts of controls: plain when they fit the system code page, else a marker into the
// project's Unicode string table.
void StoreWideText(CAttributeBase* attribute, LPCWSTR text);
// The decoded text; empty for a missing attribute. Valid until the next decode.
LPCWSTR DecodedText(CAttributeBase* attribute);
// The same for a stored narrow text.
LPCWSTR DecodeStored(LPCSTR text);

// The shown flags of the base attributes, through the base's Show operations.
using ShowMember = void (CControlBase::*)(int);
void SetShown(CControlBase* control, std::initializer_list<ShowMember> members, int shown);

// The reset of controls that read one address of a PLC: no reserved station, and "PLC
// Station" offered only when the PLC on the control's port takes stations.
void ResetStationDefaults(CControlBase* control);

// Drawing. The picture bytes decoded and stretched into the rectangle: false when there
// are no bytes (an undecodable picture draws nothing but counts as drawn).
bool DrawPictureBytes(COM_GUI_EX::CGUIEXDC* surface, CAttributeBase* bytes, int x, int y, int width, int height,
                      bool grey);
void DrawSkinPicture(COM_GUI_EX::CGUIEXDC* surface, int index, int x, int y, int width, int height, bool grey);
// The box a control shows while it has nothing to show: light grey with the text in black
// in the design font. Nothing for an empty area.
void DrawEmptyBox(COM_GUI_EX::CGUIEXDC* surface, const RECT& area, UINT textId);
// Bold 1, Italic 2, Underline 4.
int FontStyleOf(CControlBase* control);
// The control's font (face and size by its indexes) and the colour; a text of nothing or
// an empty text draws nothing.
void DrawControlText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, LPCWSTR text, const RECT& rect,
                     COLORREF colour, int style, int align);

}  // namespace control_parts

namespace control_parts {

// The record of a control whose package record the compiler writes from its attributes:
// `size` zero bytes when the buffer takes them; the size either way.
int ZeroRecord(BYTE* out, UINT capacity, UINT size);

}  // namespace control_parts

namespace control_parts {

// The register format and word count of a control whose register holds an index chosen by its
// "Var Type": 2 unsigned word 0x0004, 3 signed double word 0x0105, 4 unsigned double word
// 0x0006, 5 float 0x0607 (the double-word forms two registers); any other type leaves the
// signed word the compiler starts from.
void AdjustIndexRegisterFormat(int varType, WORD& format, int& wordCount);

// The placement most controls take from a drag: the rectangle through both points, ends
// included. Answers 0.
int SetCommonBounds(CControlBase* control, int x1, int y1, int x2, int y2);

}  // namespace control_parts

namespace control_parts {

// The size of the picture in the bytes: true, or false with both 0 when there is none.
bool PictureSizeOf(CAttributeBase* bytes, int& width, int& height);
// The surface alignment of a "Text Align" value (nine places, top left to bottom right);
// 0 (centred) for any other value.
int AlignmentOf(int textAlign);

}  // namespace control_parts

namespace control_parts {

// A picture whose file name was emptied keeps no bytes in the file.
void DropPictureWithoutName(CAttributeBase* name, CAttributeBase* data);

}  // namespace control_parts

namespace control_parts {

// The attribute's post-change handler told of its current value, as a 32-bit integer, so
// that what it shows and names follows a loaded value.
void RunPostChangeHandler(CAttributeBase* attribute);

}  // namespace control_parts

namespace control_parts {

// The state a two-state control shows: items 0 and 1 of a preview, the live value while
// the simulation runs (0 without one), else the stored status.
int TwoStateOf(CControlBase* control, int storedStatus);

}  // namespace control_parts

namespace control_parts {

// What the curve controls keep out of the grid: line and fill appearance and the single PLC
// address; "PLC Station" stays editable for the channels.
void HideCurveBaseAttributes(CControlBase* control);

}  // namespace control_parts
