// "USB Update Password" of the project settings: the text the panel asks for before it takes
// a package from a USB stick. It lives in system parameters 160 to 175, two characters each.
// Its row on the screen page shows "*" for each character and gives nothing to the
// clipboard; it has no text editor button, which would show the text in the clear.
#pragma once

#include "platform/win/String.h"
#include "properties/StringInputAttrDsp.h"

class CDeviceBase;
class CProject;

class CPermissionUSBPwdDsp : public CStringInputAttrDsp {
 public:
  static constexpr unsigned short kFirstParam = 160;
  static constexpr int kParamCount = 16;
  // The longest text the setting stores.
  static constexpr int kMaxLength = 30;

  CPermissionUSBPwdDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent);

  void CreateEditor(int firstTime) override;
  void Activate() override;

  // The stored text: the parameters' bytes, low byte first, up to the first zero byte and at
  // most kMaxLength characters. Empty without a device.
  static CString GetUSBPassword(const CDeviceBase* device);
  // The same of a project; empty without one.
  static void GetUSBPassword(const CProject* project, CString& text);

};
