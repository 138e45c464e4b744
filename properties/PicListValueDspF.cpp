/*
 * Lets the user edit a picture set in a modal dialog on a local tagEditedSet, then copies the
 * result through StoreSet into the controls behind the attribute. Leaving the dialog other than by
 * OK returns before anything is stored.
 */
#include "properties/PicListValueDspF.h"

#include <vector>

#include "controls/ControlImageList.h"
#include "platform/framework/WinApp.h"
#include "properties/DlgPicList.h"
#include "properties/OptionFillerSupport.h"

namespace {

struct tagEditedSet {
  std::vector<BYTE> bytes;
  int count = 0;
};

void StoreSet(CControlBase* control, const void* value) {
  auto* list = dynamic_cast<CControlImageList*>(control);
  if (!list) return;
  const auto* set = static_cast<const tagEditedSet*>(value);
  list->SetImageSet(set->bytes);
  list->SetCount(set->count);
}

}  // namespace

CPicListValueDspF* CPicListValueDspF::GetInstance() {
  static CPicListValueDspF instance;
  return &instance;
}

int CPicListValueDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  tagEditedSet set;
  if (auto* list = dynamic_cast<CControlImageList*>(option_filler::DialogSourceControl(attribute))) list->GetImageSet(set.bytes);
  // The dialog gets pointers into set, which has to outlive DoModal. Only the bytes come from the
  // control; count starts at 0.
  CDlgPicList dialog(&set.bytes, &set.count, AfxGetMainWnd());
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  option_filler::ForEachEditedControl(attribute, StoreSet, &set);
  return 1;
}
