// What the change handlers share: finding a control's attributes by name in either language,
// reading and writing them as numbers through the change protocol, showing and hiding them,
// and switching a handler off around writes that would call it back.
#pragma once

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"
#include "project/events/EventNames.h"

struct VARIANT;
class CAttrList;
class CAttributeBase;
class CControlBase;
class CEventBase;

namespace EventAttributes {

int IsNamed(const CAttributeBase* attribute, const tagEventName& name);
// The first attribute of that name in the list; null when none.
CAttributeBase* FindInList(const CAttrList* list, const tagEventName& name);
// Searched in the group order Layout, Appearance, Custom, Data, Other, Hide; null when none.
CAttributeBase* Find(CControlBase* control, const tagEventName& name);

// Missing attributes read as `fallback` and take nothing.
int GetInt(CControlBase* control, const tagEventName& name, int fallback = 0);
double GetDouble(CControlBase* control, const tagEventName& name, double fallback = 0.0);
void SetInt(CControlBase* control, const tagEventName& name, int value);
void SetDouble(CControlBase* control, const tagEventName& name, double value);
void SetNumber(CAttributeBase* attribute, int value);
void Show(CControlBase* control, const tagEventName& name, int shown);
void SetReadOnly(CControlBase* control, const tagEventName& name, int readOnly);
// The attribute's text in the system code page: a text value as it is, else the value as text.
void GetText(CAttributeBase* attribute, CString& out);

// The rectangle a control must stay inside, right and bottom included: the screen, or the
// panel's usable area where the panel reserves part of it. 0 without a screen.
int GetPlacementRect(CControlBase* control, RECT& rect);

// PNG bytes of a picture file (new[], the caller's), converted as pictures are stored:
// drawn into width x height when both are given, else limited to `limit` (halved for small
// controls). 0 and nothing when the path names no file or the file is no picture.
int ReadPictureFile(LPCSTR path, bool halve, int width, int height, const SIZE* limit, BYTE*& bytes, int& size);
// The attribute's file name as a picture into `data`; emptied when that gives nothing.
void StorePictureFile(CAttributeBase* fileName, CAttributeBase* data, bool halve, const SIZE* limit);
// The size of the control's screen, for limiting pictures; 0 without a screen.
int GetScreenSize(CControlBase* control, SIZE& size);

// The number control (13, 14) and the controls that show a number like it: the number
// display key (34) and the picture panel (36).
inline bool IsNumberControl(int type) { return type == 13 || type == 14; }
inline bool IsNumberLike(int type) { return IsNumberControl(type) || type == 34 || type == 36; }
// Hexadecimal value types of the number control.
inline bool IsHexVarType(int varType) { return varType == 6 || varType == 7; }

// The new value as an integer: numbers and booleans (a true boolean is 1); 0 otherwise.
int VariantToInt(const VARIANT& value);

}  // namespace EventAttributes

// Clears a handler's own flag for the life of the object and sets it back to 1.
class CEventSwitchOff {
 public:
  explicit CEventSwitchOff(CEventBase* handler);
  ~CEventSwitchOff();
  CEventSwitchOff(const CEventSwitchOff&) = delete;
  CEventSwitchOff& operator=(const CEventSwitchOff&) = delete;

 private:
  CEventBase* m_pHandler;
};
