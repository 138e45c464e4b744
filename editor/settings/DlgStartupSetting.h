// The picture the panel shows while it starts and whether the panel writes its start-up
// information over it, with a preview at the panel's own size. Every edit applies to the
// project's start-up section at once; the dialog only closes, and tells whether it changed
// anything.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CProject;
class CStartupDisplayMG;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgStartupSetting : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT kSetNewId = 6250;
  static constexpr UINT kDefaultPictureId = 6251;
  static constexpr UINT kInformationListId = 6252;
  static constexpr UINT kBuiltInPicture = 278;
  static constexpr int kBuiltInWidth = 180;
  static constexpr int kBuiltInHeight = 158;
  static constexpr int kHeaderHeight = 141;
  static constexpr int kInformationLines = 7;

  explicit CDlgStartupSetting(CWnd* parent = nullptr);
  ~CDlgStartupSetting() override;

  void SetProject(CProject* project);
  BOOL IsChanged() const { return m_changed; }
  // The preview's place in the client area.
  const CRect& GetPreviewRect() const { return m_preview; }
  // The preview picture at the panel's size, as drawn before the information lines.
  const COM_GUI_EX::CGUIEXDC* GetPreview() const { return m_previewSurface.get(); }
  // The information lines as drawn over the preview, for the given local time text.
  static std::vector<CString> InformationLines(const CString& now);
  // Where the information lines are written, in the preview's own coordinates (empty when
  // the panel shows none), and where the built-in picture goes: clear of the lines.
  CRect GetInformationArea() const;
  CRect GetBuiltInPicturePlace() const;

  BOOL OnInitDialog() override;

 protected:
  void OnSetNew();
  void OnDefaultPicture();
  void OnInformationChanged();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceWindow();
  void CreateControls();
  void DrawPreviewPicture();
  void DrawInformation(COM_GUI_EX::CGUIEXDC& surface) const;

  CProject* m_project = nullptr;
  CStartupDisplayMG* m_startup = nullptr;
  int m_width = 800;
  int m_height = 480;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_previewSurface;
  CRect m_preview;
  CRect m_header;
  BOOL m_changed = FALSE;
  BOOL m_listReady = FALSE;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_setNew;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_defaultPicture;
  std::unique_ptr<CComboBox> m_information;
};
