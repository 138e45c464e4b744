/*
 * Runs a modal library dialog instead of filling a list: the GUID of the source control is handed
 * in before the dialog runs, and the GUID chosen on OK goes to the edited controls through a
 * callback.
 */
#include "properties/GifValueDspF.h"

#include "controls/ControlAnimate.h"
#include "platform/framework/WinApp.h"
#include "properties/DlgGifManage.h"
#include "properties/OptionFillerSupport.h"

namespace {

// Has the form ForEachEditedControl calls back, which is why the GUID arrives as an untyped
// pointer; a control that is not an animation is skipped.
void StoreGuid(CControlBase* control, const void* id) {
  if (auto* animation = dynamic_cast<CControlAnimate*>(control)) animation->SetGifGuid(static_cast<const GUID*>(id));
}

}  // namespace

CGifValueDspF* CGifValueDspF::GetInstance() {
  static CGifValueDspF instance;
  return &instance;
}

int CGifValueDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  CDlgGifManage dialog(AfxGetMainWnd());
  GUID current{};
  auto* source = dynamic_cast<CControlAnimate*>(option_filler::DialogSourceControl(attribute));
  if (source && source->GetGifGuid(&current)) dialog.SetCurrentGuid(&current);
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  GUID chosen{};
  if (dialog.GetChosenGuid(&chosen)) option_filler::ForEachEditedControl(attribute, StoreGuid, &chosen);
  return 1;
}
