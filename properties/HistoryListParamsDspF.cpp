/*
 * Opens the columns dialog on the detail data of the owning history list and hands the block built
 * there back to that list after OK.
 */
#include "properties/HistoryListParamsDspF.h"

#include "controls/ControlHistoryList.h"
#include "platform/framework/WinApp.h"
#include "project/AttributeBase.h"
#include "properties/DlgHistoryListParams.h"

CHistoryListParamsDspF* CHistoryListParamsDspF::GetInstance() {
  static CHistoryListParamsDspF instance;
  return &instance;
}

int CHistoryListParamsDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  // The cast of a null owner gives null as well, so an attribute without an owning control also
  // ends with 0.
  auto* list = dynamic_cast<CControlHistoryList*>(attribute->GetOwnerControl());
  if (!list) return 0;
  CDlgHistoryListParams dialog(list, list->GetDetailData(), AfxGetMainWnd());
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  // No column chosen: the stored block stays as it was.
  if (const tagHistoryListData* data = dialog.BuildDetailData()) list->SetDetailData(*data);
  return 1;
}
