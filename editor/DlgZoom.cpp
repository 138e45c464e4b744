/*
 * Fills a drop-down list from one table of texts and rates and uses list positions as table
 * indexes, so the list must keep the table's order. A refresh selects the rate of the active
 * document's project. A pick and a wheel turn both end in OnSelectRate, which stores the rate and
 * posts the list index, not the rate, to the main window.
 */
#include "editor/DlgZoom.h"

#include <algorithm>
#include <cmath>

#include "editor/EditorMessages.h"
#include "editor/TavolexDoc.h"
#include "foundation/common/ParametersBase.h"
#include "platform/framework/WinApp.h"
#include "project/Project.h"
#include "simulation/QuickSave.h"

namespace {

constexpr UINT kZoomWidthMetric = 520;
constexpr UINT kZoomCaptionText = 6402;

struct ZoomEntry {
  const char* text;
  double rate;
};
constexpr ZoomEntry kEntries[CDlgZoom::kRateCount] = {{"25%", 0.25}, {"50%", 0.5},  {"75%", 0.75}, {"100%", 1.0},
                                                      {"150%", 1.5}, {"200%", 2.0}, {"300%", 3.0}};
// Position of "100%" in kEntries; it must follow that entry if the table changes.
constexpr int kHundredPercent = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgZoom, CDialogListBar)
  ON_MESSAGE(UWM_REFRESH_PANES, OnRefreshPanes)
  ON_MESSAGE(UWM_ZOOM_WHEEL, OnZoomWheel)
  ON_CBN_SELCHANGE(CDlgZoom::kListId, OnSelectRate)
END_MESSAGE_MAP()

CDlgZoom::CDlgZoom() : CDialogListBar(kListId, kZoomWidthMetric, kZoomCaptionText) {}

BOOL CDlgZoom::Create(CWnd* parent) {
  if (!CreateBar(parent, kTemplateId, kBarId)) return FALSE;
  for (const ZoomEntry& entry : kEntries) m_list.AddString(entry.text);
  LayoutCaptionAndList(0);
  Refresh();
  return TRUE;
}

int CDlgZoom::IndexOfRate(double rate) {
  // Exact comparison works because a double holds each rate in the table without rounding.
  for (int i = 0; i < kRateCount; ++i)
    if (rate == kEntries[i].rate) return i;
  return kHundredPercent;
}

double CDlgZoom::RateOfIndex(int index) { return index >= 0 && index < kRateCount ? kEntries[index].rate : 1.0; }

int CDlgZoom::IndexAfterWheel(int index, LPARAM delta) {
  // The low word is signed: -240 gives -2, so index 1 clamps to 0, while 100 gives no step.
  const int notches = static_cast<SHORT>(LOWORD(delta)) / kWheelNotch;
  return std::clamp(index + notches, 0, kRateCount - 1);
}

void CDlgZoom::Refresh() {
  auto* document = dynamic_cast<CTavolexDoc*>(ActiveDocument());
  int index = std::max(m_list.GetCurSel(), 0);
  if (document) {
    CProject* project = document->GetProject();
    if (project) index = IndexOfRate(project->GetZoomRate());
    m_listFilled = TRUE;
  }
  m_list.SetCurSel(index);
}

void CDlgZoom::OnSelectRate() {
  const int index = m_list.GetCurSel();
  QuickSaveSetZoomRate(RateOfIndex(index));
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(UWM_ZOOM_RATE, 0, index);
}

LRESULT CDlgZoom::OnRefreshPanes(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

LRESULT CDlgZoom::OnZoomWheel(WPARAM, LPARAM delta) {
  m_list.SetCurSel(IndexAfterWheel(m_list.GetCurSel(), delta));
  // SetCurSel sends no CBN_SELCHANGE, so the handler is called directly.
  OnSelectRate();
  return 0;
}
