// A screen's System list: the panel's system settings, shown with every page (registers,
// communication error display, start-up, screen saver, brightness and page loop). Never
// stored with the screen: the values live in the device's system parameters, and the list is
// made anew with each screen. Which saver and loop settings are shown follows "Screen
// Display".
#pragma once

#include "project/ScrAttrList.h"

class CScrSystemAttributes : public CScrAttrList {
 public:
  enum Slot : int {
    kDeviceType, kPLCType, kCOM1, kCOM2, kCOM3, kPageControlRegister, kBrightControlRegister,
    kRTCControlRegister, kTouchControlRegister, kPermissionControlRegister, kDisplayCommError, kScreenSaver,
    kStartupSetting, kScreenDisplay, kScreenSaverTime, kScreenBright, kScreenSaverBright, kLoopStart, kLoopEnd,
    kLoopSwitchTime, kScreenSaverJump, kSaverBrightnessSetting, kSaverDisplayBrightness, kSlotCount
  };
  enum ScreenDisplay : int { kDisplayAlways = 0, kDisplayScreenSaver = 1, kDisplayScreenLoop = 2 };
  static constexpr UINT kCaptionId = 7259;

  CScrSystemAttributes(CScreenBase* owner, int create);

  void Bind() override;

  void ShowScreenSaverSettings(int flag);
  void ShowLoopSettings(int flag);
  // "Screensaver display brightness" is shown only with the flag and the setting at 1.
  void ShowScreensaverBrightness(int flag);
  CAttributeBase* GetAttribute(int slot) const { return GetBound(slot); }

 private:
  void ApplyFlags();
  void FollowScreenDisplay();

};
