/*
 * Gives control classes null-tolerant helpers over their attribute lists and over the drawing
 * surface. The creating and finding functions hand back attribute pointers that may be null, and
 * the reading and writing helpers accept such a pointer, so a caller can chain them without
 * checks. Text passes through the shared Unicode table object on its way in and out, while picture
 * bytes are copied out of the attribute before they are decoded. Nothing is cached here: state
 * lives in the control, its attributes and the singletons. The later helpers cover register
 * formats, bounds, station settings and preview state.
 */
#include "controls/ControlParts.h"

#include <cstring>
#include <memory>
#include <vector>

#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/Language.h"
#include "foundation/gui/DesignManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/AttributeString.h"
#include "project/ControlBase.h"
#include "project/DataAttributes.h"
#include "project/EventBase.h"
#include "project/ScreenBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace control_parts {

// Also null when no attribute can be created for the type code; the group is then left unchanged.
CAttributeBase* Append(CAttrList* group, CControlBase* owner, int type, UINT nameId) {
  if (!group) return nullptr;
  CAttributeBase* attribute = CreateAttribute(owner, type);
  if (!attribute) return nullptr;
  attribute->SetNameById(nameId);
  group->AddAttribute(attribute);
  return attribute;
}

namespace {

CAttributeBase* InsertBeside(CAttrList* group, CControlBase* owner, int type, UINT nameId, CAttributeBase* target,
                             int after) {
  if (!group) return nullptr;
  CAttributeBase* attribute = CreateAttribute(owner, type);
  if (!attribute) return nullptr;
  attribute->SetNameById(nameId);
  // The null test comes first, so the move is tried only with a real target. Without a target, or
  // when the group refuses the move, the attribute is appended, so it joins the group either way.
  if (!target || !group->MoveAttribute(attribute, target, after)) group->AddAttribute(attribute);
  return attribute;
}

}  // namespace

CAttributeBase* InsertBefore(CAttrList* group, CControlBase* owner, int type, UINT nameId, CAttributeBase* before) {
  return InsertBeside(group, owner, type, nameId, before, 0);
}

CAttributeBase* InsertAfter(CAttrList* group, CControlBase* owner, int type, UINT nameId, CAttributeBase* after) {
  return InsertBeside(group, owner, type, nameId, after, 1);
}

// Group order decides, not the order of the ids: with ids {A, B} and a group holding B then A, the
// result is B.
CAttributeBase* FindNamed(CAttrList* group, std::initializer_list<UINT> ids) {
  if (!group) return nullptr;
  for (CAttrList::Node* node = group->GetHeadNode(); node; node = node->pNext) {
    for (UINT id : ids) {
      if (node->pItem->IsNamed(id)) return node->pItem;
    }
  }
  return nullptr;
}

// The whole group is searched for the current name first, so an attribute still under the old name
// is renamed only when no current one exists. When neither is found, Rename ignores the null and
// null is returned.
CAttributeBase* FindRenamed(CAttrList* group, UINT name, UINT oldName) {
  if (CAttributeBase* found = FindNamed(group, {name})) return found;
  CAttributeBase* old = FindNamed(group, {oldName});
  Rename(old, name);
  return old;
}

// With 5 attributes, back 0 gives position 4 and back 4 gives position 0; back 5 gives -1 and so
// null.
CAttributeBase* FromEnd(CAttrList* group, int back) {
  if (!group) return nullptr;
  const int position = group->GetCount() - 1 - back;
  return position >= 0 ? group->GetAttributeAt(position) : nullptr;
}

void Rename(CAttributeBase* attribute, UINT nameId) {
  if (attribute) attribute->SetNameById(nameId);
}

int IntOf(CAttributeBase* attribute) { return attribute ? attribute->ToInt() : 0; }

double DoubleOf(CAttributeBase* attribute) {
  if (!attribute) return 0.0;
  const VARIANT& value = attribute->Value();
  switch (value.vt) {
    case VT_R8: return value.dblVal;
    case VT_R4: return value.fltVal;
    // Any variant type other than the two floating ones goes through the integer reading.
    default: return attribute->ToInt();
  }
}

LPCSTR TextOf(CAttributeBase* attribute) {
  // The type check is what makes the downcast below valid; an attribute of another type reads as
  // empty text.
  if (!attribute || attribute->GetType() != CAttributeBase::kTypeString) return "";
  return static_cast<CAttributeString*>(attribute)->GetText();
}

int BytesLengthOf(CAttributeBase* attribute) { return attribute ? attribute->GetBytesLength() : 0; }

void SetIntOf(CAttributeBase* attribute, int value) {
  if (attribute) attribute->SetInt(value);
}

void SetBoolOf(CAttributeBase* attribute, int value) {
  // Compared with zero before narrowing, so a value such as 65536 still counts as true instead of
  // being cut to 0.
  if (attribute) attribute->SetBool(static_cast<SHORT>(value != 0));
}

void SetDoubleOf(CAttributeBase* attribute, double value) {
  if (attribute) attribute->SetDouble(value);
}

void SetTextOf(CAttributeBase* attribute, LPCSTR text) {
  if (attribute) attribute->SetString(text ? text : "");
}

void SetBytesOf(CAttributeBase* attribute, const BYTE* bytes, UINT length) {
  if (attribute) attribute->SetBytes(bytes, length);
}

void ShowOf(CAttributeBase* attribute, int shown) {
  if (attribute) attribute->SetShown(shown);
}

int CopyBytesOf(CAttributeBase* attribute, BYTE* buffer, UINT length) {
  const int stored = BytesLengthOf(attribute);
  // A null buffer is a length query. The test for no bytes also covers a null attribute, whose
  // length reads as 0, so the call to GetBytes below has a valid object.
  if (!buffer || stored <= 0) return stored;
  // No partial copy: 100 stored bytes and a buffer of 60 give 0 and leave the buffer untouched.
  if (length < static_cast<UINT>(stored)) return 0;
  UINT copied = length;
  attribute->GetBytes(buffer, copied);
  return static_cast<int>(copied);
}

void StoreWideText(CAttributeBase* attribute, LPCWSTR text) {
  if (!attribute) return;
  CString encoded;
  CUnicodeStringMG::GetInstance().EncodeText(text ? text : u"", encoded, TRUE);
  attribute->SetString(encoded.GetString());
}

LPCWSTR DecodeStored(LPCSTR text) {
  LPCWSTR decoded = CUnicodeStringMG::GetInstance().DecodeText(text ? text : "", TRUE);
  return decoded ? decoded : u"";
}

LPCWSTR DecodedText(CAttributeBase* attribute) { return DecodeStored(TextOf(attribute)); }

void SetShown(CControlBase* control, std::initializer_list<ShowMember> members, int shown) {
  for (ShowMember member : members) (control->*member)(shown);
}

void ResetStationDefaults(CControlBase* control) {
  control->SetReservedStation(0);
  CScreenBase* screen = control->GetOwnerScreen();
  const int stations = screen ? screen->GetPortStationFlag(control->GetCOMPort()) : 0;
  control->ShowPLCStation(stations ? 1 : 0);
  // Read-only is lifted only when the port's station flag is non-zero; otherwise the attribute's
  // flag stays as it was.
  if (CAttrList* data = reinterpret_cast<CAttrList*>(control->GetDataAttributes())) {
    if (CAttributeBase* station = data->GetBound(CDataAttributes::kPLCStation); station && stations)
      station->SetReadOnly(0);
  }
  control->RefreshDataFlags();
}

bool DrawPictureBytes(COM_GUI_EX::CGUIEXDC* surface, CAttributeBase* bytes, int x, int y, int width, int height,
                      bool grey) {
  const int length = BytesLengthOf(bytes);
  if (length <= 0) return false;
  // Declared before the image, so the buffer is released after it and outlives every use the image
  // makes of the bytes.
  std::unique_ptr<BYTE[]> copy(new BYTE[static_cast<std::size_t>(length)]);
  UINT copied = static_cast<UINT>(length);
  bytes->GetBytes(copy.get(), copied);
  COM_GUI_EX::CGUIEXImageData image(copy.get(), static_cast<int>(copied));
  surface->DrawImage(&image, x, y, width, height, grey);
  return true;
}

void DrawSkinPicture(COM_GUI_EX::CGUIEXDC* surface, int index, int x, int y, int width, int height, bool grey) {
  if (COM_GUI_EX::CGUIEXImageData* image = CPictureManagement::GetInstance()->GetImage(index))
    surface->DrawImage(image, x, y, width, height, grey);
}

void DrawEmptyBox(COM_GUI_EX::CGUIEXDC* surface, const RECT& area, UINT textId) {
  constexpr COLORREF kEmptyColor = 0xF0F0F0;
  if (area.right <= area.left || area.bottom <= area.top) return;
  surface->FillSolidRect(&area, kEmptyColor);
  CDesignManagement::GetInstance()->SelectTextFaceFont(surface);
  surface->SetBrushColor(0);
  surface->DrawTextInRect(CLanguage::GetInstance().LoadText(textId), &area, 0, false);
}

int FontStyleOf(CControlBase* control) {
  // The bits combine: bold with underline gives 1 | 4 = 5.
  return (control->IsBold() ? 1 : 0) | (control->IsItalic() ? 2 : 0) | (control->IsUnderline() ? 4 : 0);
}

void DrawControlText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, LPCWSTR text, const RECT& rect,
                     COLORREF colour, int style, int align) {
  // Returns before the font and brush are touched, so an empty text leaves the surface's settings
  // as they were.
  if (!text || !*text) return;
  const CString face = CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex());
  const double points = CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 1);
  surface->SetFontF(face.GetString(), static_cast<float>(points), style);
  surface->SetBrushColor(colour);
  // Nothing of a control's text falls outside its own place, on the canvas and on the panel.
  surface->DrawStringWithin(text, &rect, align);
}

}  // namespace control_parts

namespace control_parts {

// The size comes back even when nothing was written, so a caller must compare it with its
// capacity: capacity 10 and size 16 return 16 with the buffer unchanged.
int ZeroRecord(BYTE* out, UINT capacity, UINT size) {
  if (out && capacity >= size) std::memset(out, 0, size);
  return static_cast<int>(size);
}

}  // namespace control_parts

namespace control_parts {

// Both outputs must hold valid values on entry, because an unlisted type leaves them alone. Type 3
// sets 0x0105 and 2 words.
void AdjustIndexRegisterFormat(int varType, WORD& format, int& wordCount) {
  struct tagIndexFormat {
    int varType;
    WORD format;
    int words;
  };
  static constexpr tagIndexFormat kFormats[] = {{2, 0x0004, 1}, {3, 0x0105, 2}, {4, 0x0006, 2}, {5, 0x0607, 2}};
  for (const tagIndexFormat& entry : kFormats) {
    if (entry.varType != varType) continue;
    format = entry.format;
    wordCount = entry.words;
    return;
  }
}

// The corners may come in any order. x1 = 30 and x2 = 10 give X 10 and width 21, and two equal
// points give a 1 by 1 control.
int SetCommonBounds(CControlBase* control, int x1, int y1, int x2, int y2) {
  control->SetX(x1 < x2 ? x1 : x2);
  control->SetY(y1 < y2 ? y1 : y2);
  control->SetWidth((x2 > x1 ? x2 - x1 : x1 - x2) + 1);
  control->SetHeight((y2 > y1 ? y2 - y1 : y1 - y2) + 1);
  return 0;
}

}  // namespace control_parts

namespace control_parts {

bool PictureSizeOf(CAttributeBase* bytes, int& width, int& height) {
  width = 0;
  height = 0;
  const int length = BytesLengthOf(bytes);
  if (length <= 0) return false;
  std::vector<BYTE> copy(static_cast<std::size_t>(length));
  UINT copied = static_cast<UINT>(length);
  bytes->GetBytes(copy.data(), copied);
  COM_GUI_EX::CGUIEXImageData image(copy.data(), static_cast<int>(copied));
  // The outputs were zeroed at the start and are filled only past this check, so a false result
  // never leaves a half-set size.
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
  width = image.GetWidth();
  height = image.GetHeight();
  return true;
}

int AlignmentOf(int textAlign) {
  // Indexed by the attribute value: 0 gives 5, 4 gives 0 and 8 gives 10. The range check keeps
  // other values from reading outside the table.
  static constexpr int kAlignments[] = {5, 4, 6, 1, 0, 2, 9, 8, 10};
  return textAlign >= 0 && textAlign < 9 ? kAlignments[textAlign] : 0;
}

}  // namespace control_parts

namespace control_parts {

void DropPictureWithoutName(CAttributeBase* name, CAttributeBase* data) {
  // Both attributes must exist. A name attribute that is not of the string type also reads as
  // empty, so its picture data would be dropped too.
  if (name && data && *TextOf(name) == '\0' && BytesLengthOf(data) > 0) data->SetBytes(nullptr, 0);
}

}  // namespace control_parts

namespace control_parts {

void RunPostChangeHandler(CAttributeBase* attribute) {
  CEventBase* handler = attribute ? attribute->GetPostChangeHandler() : nullptr;
  if (!handler) return;
  VARIANT value;
  VariantInit(&value);
  // A 32-bit integer variant owns no memory, so it needs no clearing after the handler has run.
  value.vt = VT_I4;
  value.lVal = attribute->ToInt();
  handler->Execute(attribute, value);
}

}  // namespace control_parts

namespace control_parts {

int TwoStateOf(CControlBase* control, int storedStatus) {
  // The running simulation takes precedence over the previewed item. Its first word is returned as
  // it is, not reduced to 0 or 1, so callers may see other values.
  if (control->IsSimulationRunning()) {
    std::vector<WORD> words;
    control->GetRuntimeData(0, words);
    return words.empty() ? 0 : words[0];
  }
  const int item = control->GetCurrentItem();
  // An item outside 0 and 1, for example -1, falls back to the stored status.
  return item == 0 || item == 1 ? item : storedStatus;
}

}  // namespace control_parts

namespace control_parts {

void HideCurveBaseAttributes(CControlBase* control) {
  SetShown(control,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowLineColor,
            &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation,
            &CControlBase::ShowPLCStation, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr,
            &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  if (CAttrList* data = reinterpret_cast<CAttrList*>(control->GetDataAttributes())) {
    // Unlike ResetStationDefaults, this does not ask the port whether it takes stations.
    if (CAttributeBase* station = data->GetBound(CDataAttributes::kPLCStation)) station->SetReadOnly(0);
  }
}

}  // namespace control_parts
