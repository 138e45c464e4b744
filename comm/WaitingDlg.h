// The "please wait" box shown while the firmware update runs: an animation, two lines of
// explanation and the tool's relayed status line. It closes only when told to
// (UWM_WAITING_CLOSE) or by itself after 200 seconds.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"

namespace COM_GUI_EX {
class CGUIEXDC;
}

class CWaitingDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 220;
  static constexpr UINT_PTR kAnimationTimer = 100;
  static constexpr UINT kFirstFrameId = 5602;
  static constexpr int kFrameCount = 8;
  static constexpr int kFrameSize = 50;
  static constexpr int kStatusHeight = 30;
  // Ticks of 100 ms after which the box gives up and closes.
  static constexpr int kTimeoutTicks = 2000;

  explicit CWaitingDlg(CWnd* parent = nullptr);
  ~CWaitingDlg() override;

  BOOL OnInitDialog() override;
  // The box closes only by UWM_WAITING_CLOSE: the keyboard's OK and Cancel do nothing.
  void OnOK() override {}
  void OnCancel() override {}

  int GetTickCount() const { return m_ticks; }
  int GetFrame() const { return m_frame; }
  const CString& GetStatusText() const { return m_status; }
  // The box's picture as painting makes it, for tests and the developers' tool.
  void Compose(CDC* target);
  // The eight animation frames side by side on white, one strip that the download window
  // shares.
  static std::unique_ptr<COM_GUI_EX::CGUIEXDC> LoadFrames(CDC* reference);

 protected:
  void OnTimer(UINT_PTR id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnWaitingClose(WPARAM wParam, LPARAM lParam);
  LRESULT OnWaitingText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildSurfaces();

  int m_frame = 0;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_frames;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_textNormal;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_textTimeout;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_composition;
  CRect m_iconRect;
  CRect m_statusRect;
  CString m_status;
  int m_ticks = 0;
};
