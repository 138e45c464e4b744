// The skin pictures with which screen controls are drawn in the editor: 43 PNG resources
// of the executable, decoded on first use and kept until exit.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CWnd;
namespace COM_GUI_EX {
class CGUIEXImageData;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CPictureManagement {
 public:
  static constexpr int kImageCount = 43;

  static CPictureManagement* GetInstance();
  virtual ~CPictureManagement();
  CPictureManagement(const CPictureManagement&) = delete;
  CPictureManagement& operator=(const CPictureManagement&) = delete;

  // The PNG resource of a skin picture; 0 for an index outside 0–42.
  UINT GetImageResourceId(int index) const;
  // The cached picture; null for an index outside 0–42. A missing resource gives a picture
  // without pixels, which draws nothing.
  COM_GUI_EX::CGUIEXImageData* GetImage(int index);
  bool GetImageSize(int index, int* width, int* height);
  // Whether the path is not empty and a file or folder matches it.
  bool PathExists(LPCSTR path) const;

  // The property grid's small picture buttons, created on `parent` with the executable's
  // pictures. Each answers what the button's Create answered.
  BOOL CreateCheckBox(COM_GUI_EX::CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id);
  BOOL CreateDeleteButton(COM_GUI_EX::CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id);
  BOOL CreateColorButton(COM_GUI_EX::CGUIEXSmoothBtn* button, const RECT* rect, CWnd* parent, UINT id);
  // Without `create` only the picture of an existing button changes; the answer is then 1.
  BOOL InitPlusButton(COM_GUI_EX::CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id,
                      bool create);
  BOOL InitMinusButton(COM_GUI_EX::CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id,
                       bool create);

 private:
  CPictureManagement();

  std::unique_ptr<COM_GUI_EX::CGUIEXImageData> m_images[kImageCount];
};
