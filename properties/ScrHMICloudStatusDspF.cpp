/*
 * Fills a combo box with as many counted entries as the screen's cloud cover has states, then
 * selects the attribute's value.
 */
#include "properties/ScrHMICloudStatusDspF.h"

#include "platform/ui/ComboBox.h"
#include "project/AttributeBase.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"
#include "properties/OptionFillerSupport.h"

namespace {

constexpr int kRegisterStates = 6;
constexpr int kCoilStates = 2;

}  // namespace

CScrHMICloudStatusDspF* CScrHMICloudStatusDspF::GetInstance() {
  static CScrHMICloudStatusDspF instance;
  return &instance;
}

int CScrHMICloudStatusDspF::StatusCount(CAttributeBase* attribute) {
  CScreenBase* screen = attribute ? attribute->GetOwnerScreen() : nullptr;
  CScrCloudCoverStyleAttributes* cover = screen ? screen->GetCloudCoverAttributes() : nullptr;
  if (!cover) return 0;
  return cover->GetDataType() == 0 ? kRegisterStates : kCoilStates;
}

int CScrHMICloudStatusDspF::Fill(CAttributeBase* attribute, CWnd* window, int /*refill*/) {
  CComboBox* combo = option_filler::AsComboBox(window);
  const int count = StatusCount(attribute);
  // A positive count also proves that attribute is not null, which the ToInt call below relies on.
  if (!combo || count <= 0) return 0;
  option_filler::FillCounting(*combo, count);
  const int value = attribute->ToInt();
  // A value outside the list shows the first entry without changing the attribute: 4 with a coil's
  // two states selects 0.
  combo->SetCurSel(value >= 0 && value < count ? value : 0);
  return 0;
}
