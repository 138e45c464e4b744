// A control's picture file becomes stored PNG bytes in the data attribute paired with it.
#pragma once

#include "platform/win/WinTypes.h"
#include "project/EventBase.h"

class CControlBase;

class CEventImageChanged : public CEventBase {
 public:
  static CEventImageChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  // The bytes of a pasted picture: the picture name says so, the data takes them.
  static void ApplyImageData(CControlBase* control, const BYTE* data, UINT size);
  // The size of the control's current picture; 0 when it has none.
  static int GetImageSize(CControlBase* control, int& width, int& height);
  static void StoreImageData(CAttributeBase* dataAttribute, const BYTE* data, UINT size);
  static void ClearImageData(CAttributeBase* dataAttribute);
};
