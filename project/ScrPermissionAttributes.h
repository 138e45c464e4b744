// A screen's Permission list: the six password levels, the dynamic password register and
// the USB update password. Never stored with the screen; the values live in the device.
#pragma once

#include "project/ScrAttrList.h"

class CScrPermissionAttributes : public CScrAttrList {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr UINT kCaptionId = 7280;

  CScrPermissionAttributes(CScreenBase* owner, int create);

  void Bind() override;

  // Level 1 to 6; null outside.
  CAttributeBase* GetPasswordLevel(int level) const;
  CAttributeBase* GetDynamicPasswordRegister() const { return GetBound(kDynamicPasswordSlot); }
  CAttributeBase* GetUSBUpdatePassword() const { return GetBound(kUSBPasswordSlot); }

 private:
  // Slots 0 to 5 are the levels, index = level - 1.
  static constexpr int kDynamicPasswordSlot = kLevelCount;
  static constexpr int kUSBPasswordSlot = kLevelCount + 1;
  static constexpr int kSlotCount = kLevelCount + 2;

};
