#include "properties/PicListDispStatusDspF.h"

#include "controls/ControlImageList.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

CControlImageList* PictureListOf(CControlBase* control) {
  return control && control->GetType() == CControlImageList::kType ? static_cast<CControlImageList*>(control) : nullptr;
}

int EntriesOf(CControlBase* control) {
  CControlImageList* list = PictureListOf(control);
  return list ? list->GetItemCount() : -1;
}

// Only the owner's choice is reset: a merged attribute leaves its targets as they are.
void ShowFirst(CAttributeBase* attribute) {
  if (CControlImageList* list = PictureListOf(attribute->GetOwnerControl())) list->SetDisplayStatus(0);
}

}  // namespace

CPicListDispStatusDspF* CPicListDispStatusDspF::GetInstance() {
  static CPicListDispStatusDspF instance;
  return &instance;
}

int CPicListDispStatusDspF::EntryCount(CAttributeBase* attribute) { return option_filler::ChoiceCount(attribute, EntriesOf); }

// A stored choice past the entries goes back to the first, on the control as well.
int CPicListDispStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  return option_filler::FillChoice(attribute, window, EntryCount(attribute), ShowFirst);
}
