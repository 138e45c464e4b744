/*
 * Gives change handlers one way to reach a control's attributes. Find matches a name through
 * IsNamed across the control's six lists, and GetInt, SetInt, Show and their like build on it, so
 * an attribute the control lacks is skipped or read as the fallback. Other helpers work out a
 * placement rectangle, turn picture files into PNG bytes and reduce a VARIANT to an int.
 * CEventSwitchOff clears a handler's flag when the guard object is made and sets it when the guard
 * ends.
 */
#include "project/events/EventAttributes.h"

#include <memory>

#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "foundation/gui/PictureManagement.h"
#include "devices/DeviceBase.h"
#include "platform/win/CodePage.h"
#include "platform/win/Variant.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/CustomAttributes.h"
#include "project/DataAttributes.h"
#include "project/DisplayAttributes.h"
#include "project/EventBase.h"
#include "project/HideAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/OtherAttributes.h"
#include "project/ScreenBase.h"

namespace EventAttributes {

int IsNamed(const CAttributeBase* attribute, const tagEventName& name) {
  if (!attribute || !attribute->GetName()) return 0;
  for (UINT id : name.ids) {
    // A 0 ends the ids early, so a name with fewer ids than the array holds is not matched against
    // empty slots.
    if (id == 0) break;
    // Names are interned (InternedText.h), as the table's texts are.
    if (CLanguage::GetInstance().IsSharedTextOf(attribute->GetName(), id)) return 1;
  }
  return 0;
}

// Walks the nodes rather than the list's own iterator: a handler may run while its list is
// being walked (a copy of values sets them one by one).
CAttributeBase* FindInList(const CAttrList* list, const tagEventName& name) {
  if (!list) return nullptr;
  for (CAttrList::Node* node = list->GetHeadNode(); node; node = node->pNext) {
    if (IsNamed(node->pItem, name)) return node->pItem;
  }
  return nullptr;
}

CAttributeBase* Find(CControlBase* control, const tagEventName& name) {
  if (!control) return nullptr;
  // A name found in two lists resolves to the earlier one, so this order decides which attribute
  // the handlers read and write. A null list is fine, as FindInList accepts it.
  const CAttrList* groups[] = {control->GetLayoutAttributes(), control->GetDisplayAttributes(),
                               control->GetCustomAttributes(), control->GetDataAttributes(),
                               control->GetOtherAttributes(),  control->GetHideAttributes()};
  for (const CAttrList* group : groups) {
    if (CAttributeBase* found = FindInList(group, name)) return found;
  }
  return nullptr;
}

int GetInt(CControlBase* control, const tagEventName& name, int fallback) {
  CAttributeBase* attribute = Find(control, name);
  return attribute ? attribute->ToInt() : fallback;
}

double GetDouble(CControlBase* control, const tagEventName& name, double fallback) {
  CAttributeBase* attribute = Find(control, name);
  if (!attribute) return fallback;
  const VARIANT& value = attribute->Value();
  // An int cannot carry a fraction, so a value held as a double is read directly instead of
  // through ToInt.
  return value.vt == VT_R8 ? value.dblVal : static_cast<double>(attribute->ToInt());
}

void SetNumber(CAttributeBase* attribute, int value) {
  if (!attribute) return;
  switch (attribute->GetType()) {
    case CAttributeBase::kTypeBool:
      attribute->SetBool(static_cast<SHORT>(value));
      break;
    case CAttributeBase::kTypeDouble:
      attribute->SetDouble(value);
      break;
    default:
      attribute->SetInt(value);
      break;
  }
}

void SetInt(CControlBase* control, const tagEventName& name, int value) { SetNumber(Find(control, name), value); }

void SetDouble(CControlBase* control, const tagEventName& name, double value) {
  CAttributeBase* attribute = Find(control, name);
  if (!attribute) return;
  if (attribute->GetType() == CAttributeBase::kTypeDouble) {
    attribute->SetDouble(value);
    return;
  }
  // The cast drops the fraction toward zero: 2.9 is stored as 2 and -2.9 as -2.
  SetNumber(attribute, static_cast<int>(value));
}

void Show(CControlBase* control, const tagEventName& name, int shown) {
  if (CAttributeBase* attribute = Find(control, name)) attribute->SetShown(shown ? 1 : 0);
}

void SetReadOnly(CControlBase* control, const tagEventName& name, int readOnly) {
  if (CAttributeBase* attribute = Find(control, name)) attribute->SetReadOnly(readOnly ? 1 : 0);
}

void GetText(CAttributeBase* attribute, CString& out) {
  out.Empty();
  if (!attribute) return;
  // Read from the value itself: a text attribute renews its narrow copy only after its
  // post-change handler has run.
  const VARIANT& value = attribute->Value();
  if (value.vt == VT_BSTR) {
    if (value.bstrVal) out = platform::WideToAnsi(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal))).c_str();
    return;
  }
  attribute->ToText(out);
}

int GetPlacementRect(CControlBase* control, RECT& rect) {
  CScreenBase* screen = control ? control->GetOwnerScreen() : nullptr;
  if (!screen) return 0;
  // An 800 x 480 screen gives right 799 and bottom 479, since both edges count as inside.
  rect = RECT{0, 0, screen->GetWidth() - 1, screen->GetHeight() - 1};
  RECT usable{};
  if (screen->GetDevice() && screen->GetDevice()->GetPlacementArea(&usable) == 1) rect = usable;
  return 1;
}

int ReadPictureFile(LPCSTR path, bool halve, int width, int height, const SIZE* limit, BYTE*& bytes, int& size) {
  bytes = nullptr;
  size = 0;
  if (!path || !CPictureManagement::GetInstance()->PathExists(path)) return 0;
  // Success needs a block and a positive size as well as a true result; otherwise any block made
  // is freed here, so the caller has nothing to release after a 0.
  if (!COM_GUI_EX::ConvertImageToPng(path, &bytes, &size, halve, width, height, limit) || !bytes || size <= 0) {
    delete[] bytes;
    bytes = nullptr;
    size = 0;
    return 0;
  }
  return 1;
}

void StorePictureFile(CAttributeBase* fileName, CAttributeBase* data, bool halve, const SIZE* limit) {
  if (!data) return;
  CString path;
  GetText(fileName, path);
  BYTE* bytes = nullptr;
  int size = 0;
  // The result can be ignored: on failure bytes is null and size is 0, and passing those on keeps
  // an earlier picture from outliving a bad file name.
  ReadPictureFile(path.GetString(), halve, 0, 0, limit, bytes, size);
  std::unique_ptr<BYTE[]> owned(bytes);
  data->SetBytes(owned.get(), static_cast<UINT>(size));
}

int GetScreenSize(CControlBase* control, SIZE& size) {
  CScreenBase* screen = control ? control->GetOwnerScreen() : nullptr;
  if (!screen) return 0;
  size = SIZE{screen->GetWidth(), screen->GetHeight()};
  return 1;
}

int VariantToInt(const VARIANT& value) {
  switch (value.vt) {
    case VT_I2:
      return value.iVal;
    case VT_BOOL:
      return value.boolVal ? 1 : 0;
    case VT_I4:
    case VT_INT:
      return value.lVal;
    case VT_UI4:
    case VT_UINT:
      return static_cast<int>(value.ulVal);
    case VT_UI2:
      return value.uiVal;
    case VT_UI1:
      return value.bVal;
    case VT_R8:
      // Casting a double outside int's range is undefined, so the bounds are tested first. They
      // are exclusive and one past each end: 2147483647.9 still truncates to 2147483647, while NaN
      // fails the tests and gives 0.
      return value.dblVal > -2147483649.0 && value.dblVal < 2147483648.0 ? static_cast<int>(value.dblVal) : 0;
    default:
      return 0;
  }
}

}  // namespace EventAttributes

CEventSwitchOff::CEventSwitchOff(CEventBase* handler) : m_pHandler(handler) {
  if (m_pHandler) m_pHandler->SetEnabled(0);
}

CEventSwitchOff::~CEventSwitchOff() {
  // The flag goes to 1 whatever it was before, so the first of two guards on one handler to end
  // switches it on for both.
  if (m_pHandler) m_pHandler->SetEnabled(1);
}
