// The about box, which doubles as the start-up splash: the program's picture over the whole
// box; as the about box, the release notes over its lower half. The splash has no caption,
// takes no Enter or Escape and closes itself after 1.5 seconds.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"

class CRichEditCtrl;
namespace COM_GUI_EX {
class CGUIEXImageLbl;
}

class CAboutDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 100;
  static constexpr UINT kPictureId = 5100;
  static constexpr UINT kReleaseNotesText = 5100;
  static constexpr UINT kNotesId = 2231;
  static constexpr UINT kSplashTimer = 10000;
  static constexpr UINT kSplashMilliseconds = 1500;

  explicit CAboutDlg(BOOL splash, CWnd* parent = nullptr);
  ~CAboutDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL IsSplash() const { return m_bSplash; }

 protected:
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bSplash;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageLbl> m_pPicture;
  std::unique_ptr<CRichEditCtrl> m_pNotes;
};
