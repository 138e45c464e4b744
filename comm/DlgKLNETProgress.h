// After a package went to the cloud relay, the remote panel still writes it: this window
// listens to the panel's broadcast topic and shows the progress the panel announces there.
// Closing it does not affect the remote download.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXGIF;
class CGUIEXSmoothBtn;
}  // namespace COM_GUI_EX

class CDlgKLNETProgress : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6700;
  static constexpr UINT_PTR kAnimationTimer = 4096;
  static constexpr UINT_PTR kListenTimer = 4097;
  static constexpr UINT kAnimationId = 281;
  static constexpr int kStatusColour = 562;
  static constexpr int kFooterColour = 563;
  static constexpr int kProgressColour = 564;

  explicit CDlgKLNETProgress(CWnd* parent = nullptr);
  ~CDlgKLNETProgress() override;

  // What the window shows, for tests and the developers' tool.
  const CString& GetStatusText() const { return m_status; }
  COLORREF GetStatusColor() const { return m_statusColour; }
  const CString& GetTimeText() const { return m_time; }
  void Compose(CDC* target);

  BOOL OnInitDialog() override;

 protected:
  void OnTimer(UINT_PTR id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();
  LRESULT OnMqttMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void PrepareBackground();
  void StartListening();

  CString m_status;
  COLORREF m_statusColour = 0;
  CString m_time;
  CString m_footer;
  COLORREF m_footerColour = 0;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_background;
  std::unique_ptr<COM_GUI_EX::CGUIEXDC> m_surface;
  std::unique_ptr<COM_GUI_EX::CGUIEXGIF> m_animation;
  CRect m_animationRect;
  CRect m_statusRect;
  CRect m_timeRect;
  CRect m_footerRect;
  std::unique_ptr<COM_GUI_EX::CGUIEXSmoothBtn> m_close;
};
