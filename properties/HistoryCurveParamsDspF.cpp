/*
 * Edits the channel block of one curve control in a modal dialog: the owner's type decides where
 * the block is read from, and after OK the new block goes back to the same control.
 */
#include "properties/HistoryCurveParamsDspF.h"

#include "controls/ControlHistoryCurve.h"
#include "controls/ControlHistoryCurveDay.h"
#include "platform/framework/WinApp.h"
#include "project/AttributeBase.h"
#include "properties/DlgHistoryCurvesParams.h"

CHistoryCurveParamsDspF* CHistoryCurveParamsDspF::GetInstance() {
  static CHistoryCurveParamsDspF instance;
  return &instance;
}

int CHistoryCurveParamsDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  CControlBase* owner = attribute->GetOwnerControl();
  auto* curve = dynamic_cast<CControlHistoryCurve*>(owner);
  auto* day = dynamic_cast<CControlHistoryCurveDay*>(owner);
  // Past this test at least one of the two pointers is set, so wherever curve is null, day can be
  // used without a test of its own.
  if (!curve && !day) return 0;
  CDlgHistoryCurvesParams dialog(curve ? curve->GetCurveData() : day->GetCurveData(), AfxGetMainWnd());
  if (curve) dialog.SetDynamicMode(curve, curve->GetDynamicVertical());
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  // No channel chosen: the stored block stays as it was.
  const tagHistoryCurveData* data = dialog.BuildCurveData();
  if (!data) return 1;
  if (curve)
    curve->SetCurveData(*data);
  else
    day->SetCurveData(*data);
  return 1;
}
