// The look of the panel's own number entry screen: 3D, which the panel draws itself, or
// flat, whose background picture the package carries. The dialog shows the chosen look at
// the panel's 800 x 480 preview size; it has no buttons, and the choice stands however it is
// closed. The flat picture at the panel's size for the package is drawn in devices/.
#pragma once

#include <memory>

#include "devices/EditUIImage.h"
#include "platform/ui/Dialog.h"

class CComboBox;
class CDeviceBase;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
}  // namespace COM_GUI_EX

class CDlgEditorUISetting : public CDialog {
 public:
  static constexpr UINT kTemplateId = 161;
  static constexpr UINT kTypeListId = 6252;
  static constexpr WORD kStyleParam = edit_ui::kStyleParam;
  static constexpr WORD kRaisedStyle = edit_ui::kRaisedStyle;
  static constexpr WORD kFlatStyle = edit_ui::kFlatStyle;
  static constexpr int kHeaderHeight = 141;
  static constexpr int kPreviewWidth = 800;
  static constexpr int kPreviewHeight = 480;
  static constexpr UINT kRaisedChinesePreview = 320;
  static constexpr UINT kRaisedEnglishPreview = 321;
  static constexpr UINT kFlatChinesePreview = 333;
  static constexpr UINT kFlatEnglishPreview = 343;
  static constexpr int kChineseSet = edit_ui::kChineseSet;
  static constexpr int kEnglishSet = edit_ui::kEnglishSet;

  explicit CDlgEditorUISetting(CWnd* parent = nullptr);
  ~CDlgEditorUISetting() override;

  // Takes the device's style parameter as the choice.
  void SetDevice(CDeviceBase* device);
  WORD GetUIType() const { return m_uiType; }
  const CRect& GetPreviewRect() const { return m_preview; }
  // The picture the preview shows for the choice and the UI language.
  UINT PreviewPicture() const;

  // The flat entry screen for the package (devices/EditUIImage.h draws it).
  static int BuildEditUIImage(BYTE** pixels, int* size, CDeviceBase* device, int languageSet);
  // Which flat picture a panel of that size and orientation gets.
  static UINT FlatPicture(int width, int height, bool portrait, int languageSet);

  BOOL OnInitDialog() override;

 protected:
  void OnTypeChanged();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void PlaceWindow();
  void CreateControls(const CRect& client);

  CDeviceBase* m_device = nullptr;
  WORD m_uiType = kRaisedStyle;
  CRect m_preview;
  CRect m_header;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_label;
  std::unique_ptr<CComboBox> m_typeList;
};
