// The cloud-cover page's status pictures: the picked file becomes stored PNG bytes.
#pragma once

#include "platform/win/WinTypes.h"
#include "project/EventBase.h"

class CScreenBase;

class CEventScrStatusImageChanged : public CEventBase {
 public:
  static CEventScrStatusImageChanged* GetInstance();

  int Execute(CAttributeBase* attribute, const VARIANT& value) override;
  static void StoreStatusImage(CScreenBase* screen, int index, const BYTE* data, UINT size);
  static void ClearStatusImage(CScreenBase* screen, int index);
};
