// The row of a picture-file attribute: the file's full path, read-only, a button that clears
// it and a button that browses for a picture. The control's change handler loads the file;
// the row only writes the path. The last file chosen is remembered per kind of file.
#pragma once

#include <memory>

#include "properties/AttributeDspBase.h"

namespace COM_GUI_EX {
class CGUIEXSmoothBtn;
}

class CFileAttrDsp : public CAttributeDspBase {
 public:
  static constexpr UINT kValueEditId = 2;
  static constexpr UINT kBrowseButtonId = 5;
  static constexpr UINT kClearButtonId = 8;
  static constexpr UINT kLockedText = 8282;
  static constexpr UINT kPictureFilterText = 8202;
  static constexpr UINT kUnreadablePictureText = 9157;  // "The picture %s cannot be read: ..."
  static constexpr int kPictureFiles = 0;

  CFileAttrDsp(CAttributeBase* attribute, const CRect& rect, UINT id, CWnd* parent, int fileKind);
  ~CFileAttrDsp() override;

  void CreateEditor(int firstTime) override;
  void ClearValue() override;

  // The folder or file the browse dialog starts at: the current path, else the last file
  // chosen for this kind, else the user's documents folder.
  static CString InitialPath(LPCSTR current, int fileKind);

  CRichEditCtrl* GetValueEdit() const { return m_pValueEdit.get(); }
  COM_GUI_EX::CGUIEXSmoothBtn* GetBrowseButton() const { return m_pBrowseButton.get(); }
  COM_GUI_EX::CGUIEXSmoothBtn* GetClearButton() const { return m_pClearButton.get(); }

 protected:
  void OnBrowseFile();
  void OnClearFile();

  DECLARE_MESSAGE_MAP()

 private:
  bool RefusedWhenLocked();
  void WritePath(LPCSTR path);
  void PlaceChildren(const CRect& client);

  int m_nFileKind;
  std::unique_ptr<CRichEditCtrl> m_pValueEdit;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pClearButton;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_pBrowseButton;
};
