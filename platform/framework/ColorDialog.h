// The framework's colour dialog over CHOOSECOLORA (m_cc). The custom colours live in one
// array of the process that every colour dialog shares, so a colour added in one dialog is
// offered by the next.
#pragma once

#include "platform/framework/ColorDialogApi.h"
#include "platform/ui/Dialog.h"

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)

 public:
  // A colour other than 0 preselects it (CC_RGBINIT).
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The 16 shared custom colours (white until chosen).
  static COLORREF* GetSavedCustomColors();

  CHOOSECOLORA m_cc{};
};
