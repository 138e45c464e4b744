/*
 * Edits one axis of a trend curve on a local record, which goes back to the curve after OK.
 */
#include "properties/CurveCoordParamsValueDspF.h"

#include "controls/ControlCurve.h"
#include "foundation/common/Language.h"
#include "platform/framework/WinApp.h"
#include "project/AttributeBase.h"
#include "properties/DlgCoordinateParams.h"

CCurveCoordParamsValueDspF* CCurveCoordParamsValueDspF::GetInstance() {
  static CCurveCoordParamsValueDspF instance;
  return &instance;
}

int CCurveCoordParamsValueDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  auto* curve = dynamic_cast<CControlCurve*>(attribute->GetOwnerControl());
  if (!curve) return 0;
  const LPCSTR name = attribute->GetName();
  // One filler serves both axes and tells them apart by the attribute's name; a missing name or
  // any other text counts as vertical.
  const bool horizontal = name && CLanguage::GetInstance().IsTextOf(name, kHorizontalName) != 0;
  // A control without a stored record starts from an all-zero one.
  const BYTE zeros[tagCurveScale::kSize] = {};
  tagCurveScale record;
  record.Read(zeros, sizeof zeros);
  curve->GetAxisParams(record, horizontal);
  CDlgCoordinateParams dialog(curve, &record, horizontal, AfxGetMainWnd());
  dialog.InitModal(nullptr);
  // The dialog writes into the record while it is open, so returning here is what discards a
  // cancelled edit.
  if (dialog.DoModal() != IDOK) return 0;
  curve->SetAxisParams(record, horizontal);
  return 1;
}
