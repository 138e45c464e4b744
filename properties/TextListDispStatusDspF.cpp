#include "properties/TextListDispStatusDspF.h"

#include "controls/ControlDDList.h"
#include "controls/ControlTextList.h"
#include "project/AttributeBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

CControlTextListBase* ListOf(CControlBase* control) {
  if (!control) return nullptr;
  const int type = control->GetType();
  const bool list = type == CControlTextList::kType || type == CControlTextList::kQRCodeType || type == CControlDDList::kType;
  return list ? static_cast<CControlTextListBase*>(control) : nullptr;
}

// Each list counts its own entries.
int EntriesOf(CControlBase* control) {
  CControlTextListBase* list = ListOf(control);
  return list ? list->GetListItemCount() : -1;
}

// The owner control or, for a merged attribute, the first target's.
void ShowFirst(CAttributeBase* attribute) {
  if (CControlTextListBase* list = ListOf(option_filler::ControlOf(attribute))) list->SetDisplayStatus(0);
}

}  // namespace

CTextListDispStatusDspF* CTextListDispStatusDspF::GetInstance() {
  static CTextListDispStatusDspF instance;
  return &instance;
}

int CTextListDispStatusDspF::EntryCount(CAttributeBase* attribute) { return option_filler::ChoiceCount(attribute, EntriesOf); }

// A stored choice past the entries goes back to the first, on the control as well.
int CTextListDispStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  return option_filler::FillChoice(attribute, window, EntryCount(attribute), ShowFirst);
}
