// The zoom bar: seven zoom rates in a drop-down list, following the current screen's rate
// and moved by Ctrl + wheel over the screen view.
#pragma once

#include "editor/DialogListBar.h"

class CDlgZoom : public CDialogListBar {
 public:
  static constexpr UINT kTemplateId = 6400;
  static constexpr UINT kListId = 6401;
  static constexpr UINT kBarId = 205;
  static constexpr int kRateCount = 7;
  static constexpr int kWheelNotch = 120;

  CDlgZoom();

  BOOL Create(CWnd* parent);
  // The entry of a zoom rate: one of the seven, any other rate 100 %.
  static int IndexOfRate(double rate);
  // The rate of an entry; any index outside the list 1.
  static double RateOfIndex(int index);
  // The list's index after `delta` of the wheel (whole notches, towards zero) from `index`.
  static int IndexAfterWheel(int index, LPARAM delta);

  // Selects the current screen's rate (the selection stays without an active document).
  void Refresh();
  // Stores the chosen rate and tells the main window, which zooms the views.
  void OnSelectRate();

 protected:
  LRESULT OnRefreshPanes(WPARAM, LPARAM);
  LRESULT OnZoomWheel(WPARAM, LPARAM delta);
  DECLARE_MESSAGE_MAP()
};
