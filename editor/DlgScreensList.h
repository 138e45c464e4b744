// The page list bar: the project's pages in a drop-down list that switches the screen
// window; while the cloud cover is shown, a button that closes the cover takes its place.
#pragma once

#include "editor/DialogListBar.h"
#include "foundation/gui/GUIEXSmoothBtn.h"

class CDlgScreensList : public CDialogListBar {
 public:
  static constexpr UINT kTemplateId = 6500;
  static constexpr UINT kListId = 6501;
  static constexpr UINT kBarId = 206;
  static constexpr UINT kCoverCommand = 3630;

  CDlgScreensList();

  BOOL Create(CWnd* parent);
  // The list again from the current project, its current screen selected.
  void Refill();
  COM_GUI_EX::CGUIEXSmoothBtn& GetCoverButton() { return m_coverButton; }
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  LRESULT OnRefreshPanes(WPARAM, LPARAM);
  void OnSelectPage();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowList(bool show);

  COM_GUI_EX::CGUIEXSmoothBtn m_coverButton;
};
