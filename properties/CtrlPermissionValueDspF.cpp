/*
 * Edits the low byte of an attribute's integer in the permission dialog, working on a local byte
 * that is stored after OK.
 */
#include "properties/CtrlPermissionValueDspF.h"

#include "foundation/common/MNEXList.h"
#include "project/AttributeBase.h"
#include "properties/DlgCtrlPermissionSet.h"

namespace {

// The byte goes into the low byte; what the integer holds above it stays.
void StoreLowByte(CAttributeBase& attribute, BYTE value) {
  // With 0x1203 stored and 5 chosen, the mask leaves 0x1200 and the result is 0x1205. The merge is
  // done for each target separately because their upper bits may differ.
  attribute.SetInt(static_cast<INT>((static_cast<unsigned>(attribute.ToInt()) & ~0xFFu) | value));
}

}  // namespace

CCtrlPermissionValueDspF* CCtrlPermissionValueDspF::GetInstance() {
  static CCtrlPermissionValueDspF instance;
  return &instance;
}

int CCtrlPermissionValueDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute) return 0;
  BYTE value = static_cast<BYTE>(attribute->ToInt() & 0xFF);
  CDlgCtrlPermissionSet dialog(&value, window);
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  StoreLowByte(*attribute, value);
  if (COMMON_EX::CMNEXList<CAttributeBase>* targets = attribute->GetLinkedAttributes()) {
    for (auto* node = targets->GetHead(); node; node = node->pNext) {
      if (node->pItem) StoreLowByte(*node->pItem, value);
    }
  }
  return 1;
}
