/*
 * Lists the page names of the project that the edited control belongs to, reached from control to
 * screen to screen list. For a merged attribute the first target's control decides which project
 * that is.
 */
#include "properties/PageChangeDspF.h"

#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "properties/OptionFillerSupport.h"

CPageChangeDspF* CPageChangeDspF::GetInstance() {
  static CPageChangeDspF instance;
  return &instance;
}

// Pages are added, renamed and moved between fills, so the names are put in every time.
int CPageChangeDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  CComboBox* combo = option_filler::AsComboBox(window);
  CControlBase* control = option_filler::ControlOf(attribute);
  CScreenBase* screen = control ? control->GetOwnerScreen() : nullptr;
  CScreensList* screens = screen ? screen->GetScreensList() : nullptr;
  // Leaving before ResetContent keeps the old entries when no list can be reached.
  if (!combo || !screens) return 0;
  combo->ResetContent();
  // The list itself holds the reading position, so it must be rewound or pages would be missed.
  screens->ResetIterator();
  while (CScreenBase* page = screens->GetNextScreen()) combo->AddString(page->GetPageName().GetString());
  // With 3 pages a stored 3 selects nothing, as the reset cleared the selection.
  option_filler::Select(*combo, attribute->ToInt(), screens->GetScreenCount() - 1, option_filler::Selection::kWithin);
  return 0;
}
