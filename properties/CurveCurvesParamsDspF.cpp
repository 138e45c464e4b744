/*
 * Opens the channel dialog on a trend curve's data and stores the block that the dialog builds.
 */
#include "properties/CurveCurvesParamsDspF.h"

#include "controls/ControlCurve.h"
#include "platform/framework/WinApp.h"
#include "project/AttributeBase.h"
#include "properties/DlgCurvesParams.h"

CCurveCurvesParamsDspF* CCurveCurvesParamsDspF::GetInstance() {
  static CCurveCurvesParamsDspF instance;
  return &instance;
}

int CCurveCurvesParamsDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  // The cast gives null for a null owner as well, so one test covers a missing owner and a control
  // of another kind.
  auto* curve = dynamic_cast<CControlCurve*>(attribute->GetOwnerControl());
  if (!curve) return 0;
  CDlgCurvesParams dialog(curve, curve->GetCurveData(), AfxGetMainWnd());
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  const std::vector<BYTE>* block = dialog.BuildCurveData();
  if (!block) return 0;
  curve->SetCurveDataBytes(*block);
  return 1;
}
