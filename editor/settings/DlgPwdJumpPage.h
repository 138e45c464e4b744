// Up to four pages the panel jumps to when the operator enters their password, and whether
// those pages stay unloaded at boot. Everything lives in the device's system parameters:
// entry i uses the page number at 112 + 9i (0 unused, else the n-th screen) and eight
// parameters after it holding a password of up to 16 digits, two characters each, the
// earlier in the low byte; parameter 149 is 0 when the pages are not loaded at boot.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CComboBox;
class CEdit;
class CProject;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgPwdJumpPage : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6701;
  static constexpr UINT kFirstPageListId = 2261;
  static constexpr UINT kFirstPasswordId = 2231;
  static constexpr UINT kNoPreloadBoxId = 2291;
  static constexpr int kEntries = 4;
  static constexpr int kStride = 9;
  static constexpr int kFirstPageParam = 112;
  static constexpr int kPreloadParam = 149;
  static constexpr int kPasswordParams = 8;
  static constexpr int kMinPasswordLength = 12;
  static constexpr int kMaxPasswordLength = 16;
  static constexpr int kNoLoad = 2;

  CDlgPwdJumpPage(CProject* project, CWnd* parent = nullptr);
  ~CDlgPwdJumpPage() override;

  // The digits stored from `firstParam` on: two a parameter, up to a byte that is no digit
  // or a zero high byte.
  static CString ReadPassword(const CProject& project, int firstParam);
  // Clears the entry's eight password parameters, then stores `text` two characters each.
  static void WritePassword(CProject& project, int entry, const CString& text);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnNoPreloadClicked();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  bool Validate();
  CString TypedPassword(int entry) const;

  CProject* m_project;
  // The value parameter 149 gets: 0 while the box is checked.
  int m_preloadValue = 1;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_header;
  std::vector<std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl>> m_labels;
  std::array<std::unique_ptr<CComboBox>, kEntries> m_pages;
  std::array<std::unique_ptr<CEdit>, kEntries> m_passwords;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_noPreload;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_ok;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_cancel;
};
