/*
 * Runs the display condition dialog on a local copy of the record and writes the copy to the
 * attribute and its linked attributes after OK.
 */
#include "properties/CtrlDisplayVisibleDspF.h"

#include "foundation/common/MNEXList.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "properties/CtrlDisplayVisibleDsp.h"
#include "properties/DlgCtrlDisplayVisibleSet.h"

CCtrlDisplayVisibleDspF* CCtrlDisplayVisibleDspF::GetInstance() {
  static CCtrlDisplayVisibleDspF instance;
  return &instance;
}

int CCtrlDisplayVisibleDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute) return 0;
  BYTE record[CCtrlDisplayVisibleDsp::kRecordSize];
  CCtrlDisplayVisibleDsp::ReadRecord(*attribute, record);
  CControlBase* owner = attribute->GetOwnerControl();
  // Without an owner control the port may be chosen; otherwise the control itself decides.
  const BOOL portChoice = !owner || owner->CanChoosePort() ? TRUE : FALSE;
  CDlgCtrlDisplayVisibleSet dialog(record, portChoice, window);
  dialog.InitModal(nullptr);
  // Leaving here comes before any SetBytes, so whatever the dialog changed in the local record is
  // dropped.
  if (dialog.DoModal() != IDOK) return 0;
  attribute->SetBytes(record, sizeof record);
  if (COMMON_EX::CMNEXList<CAttributeBase>* targets = attribute->GetLinkedAttributes()) {
    for (auto* node = targets->GetHead(); node; node = node->pNext) {
      if (node->pItem) node->pItem->SetBytes(record, sizeof record);
    }
  }
  return 1;
}
