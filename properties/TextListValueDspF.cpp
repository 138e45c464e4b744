/*
 * Lets the person edit a list control's texts and back colours in a dialog and stores the result.
 * Fill picks one control as the source, copies its values into local arrays, runs the dialog on
 * them, and after OK writes the same arrays to the linked targets or, without any, to the owner.
 */
#include "properties/TextListValueDspF.h"

#include "controls/ControlDDList.h"
#include "controls/ControlTextList.h"
#include "foundation/common/Language.h"
#include "foundation/common/MNEXList.h"
#include "foundation/gui/BasicColours.h"
#include "platform/framework/WinApp.h"
#include "project/AttributeBase.h"
#include "properties/DlgTextList.h"

namespace {

using basic_colours::kWhite;

// Gives null for a null control and for one that is no text list, so callers need a single test.
CControlTextListBase* AsList(CControlBase* control) { return dynamic_cast<CControlTextListBase*>(control); }

void Store(CControlBase* control, const CStringArray& texts, const CDWordArray& colours) {
  CControlTextListBase* list = AsList(control);
  if (!list) return;
  list->SetListTexts(texts);
  list->SetListBackColors(colours);
}

}  // namespace

CTextListValueDspF* CTextListValueDspF::GetInstance() {
  static CTextListValueDspF instance;
  return &instance;
}

int CTextListValueDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  if (!attribute || !window) return 0;
  CStringArray texts;
  CDWordArray colours;
  COLORREF padding = kWhite;
  CControlBase* owner = attribute->GetOwnerControl();
  COMMON_EX::CMNEXList<CAttributeBase>* targets = attribute->GetLinkedAttributes();
  const bool withTargets = targets && targets->GetCount() > 0;
  CControlBase* source = nullptr;
  // Linked targets take precedence over the owner, both as the source here and when storing below.
  if (withTargets) {
    // Different values among the selection: the dialog starts from its defaults.
    if (!attribute->IsMixed() && targets->GetHead()->pItem) source = targets->GetHead()->pItem->GetOwnerControl();
  } else {
    source = owner;
  }
  bool plain = false;
  bool qrCode = false;
  if (CControlTextListBase* list = AsList(source)) {
    list->GetListTexts(texts);
    list->GetListBackColors(colours);
    // Fills up missing colours: with 3 texts and 1 stored colour, the loop below adds this colour
    // twice, so each text has one.
    padding = list->GetBackColor();
    plain = source->GetType() == CControlDDList::kType;
    if (auto* textList = dynamic_cast<CControlTextList*>(list)) qrCode = textList->IsQRCodeMode() != 0;
  }
  while (colours.GetSize() < texts.GetSize()) colours.Add(padding);

  // The dialog gets pointers to the local arrays, which must outlive it. The controls stay
  // untouched until OK, so leaving it otherwise changes nothing.
  CDlgTextList dialog(&texts, &colours, AfxGetMainWnd());
  if (plain) dialog.SetPlainMode();
  if (qrCode) dialog.m_strDefaultError = CLanguage::GetInstance().LoadText(kQRCodeErrorText);
  dialog.InitModal(nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  if (withTargets) {
    for (auto* node = targets->GetHead(); node; node = node->pNext) {
      if (node->pItem) Store(node->pItem->GetOwnerControl(), texts, colours);
    }
  } else {
    Store(owner, texts, colours);
  }
  return 1;
}
