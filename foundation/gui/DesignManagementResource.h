// A dialog's own small helper for the look of its header label and blue skin buttons; the
// dialog makes one with itself and deletes it with itself.
#pragma once

#include "platform/win/String.h"

class CWnd;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDesignManagementResource {
 public:
  CDesignManagementResource();
  virtual ~CDesignManagementResource();
  CDesignManagementResource(const CDesignManagementResource&) = delete;
  CDesignManagementResource& operator=(const CDesignManagementResource&) = delete;

  LPCSTR GetFaceName() const { return m_strFace; }
  int GetFontSize() const { return m_nSize; }
  int GetSkinButtonFontSize() const { return m_nSkinButtonSize; }

  // An optional resource module; null while none is loaded, and dialogs then use the
  // program's own pictures.
  HINSTANCE GetResourceModule();
  void CreateHeaderLabel(COM_GUI_EX::CGUIEXImageLbl* label, const RECT& rect, LPCSTR text, CWnd* parent);
  void CreateSkinButton(COM_GUI_EX::CGUIEXSmoothBtn* button, const RECT& rect, LPCSTR text, CWnd* parent, UINT id);

 private:
  CString m_strFace;
  int m_nSize = 0;
  int m_nSkinButtonSize = 0;
  HINSTANCE m_hResourceModule = nullptr;
};
