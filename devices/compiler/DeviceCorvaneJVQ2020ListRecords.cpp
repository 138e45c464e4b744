// Records of the controls that show one of several items: text and QR code lists, the drop
// down list, the animation and the pictures list.
#include <algorithm>

#include "controls/ControlAnimate.h"
#include "controls/ControlImageList.h"
#include "controls/ControlTextListBase.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/PackageBytes.h"
#include "foundation/gui/ColorStyleBase.h"
#include "platform/win/Collections.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"

namespace {

// Builds the records of controls that pick one of several items. BuildListRecord sizes the record
// by the item count, fills the head and address through NewRecord and PutAddressRecord, and leaves
// the picture offsets at zero. CompileControlImages fills those in once the pictures are placed,
// so the item layout here must agree with FindPictureSlot.
constexpr UINT kListBase = 56;
constexpr UINT kListItem = 8;
constexpr UINT kShortListLength = 64;
constexpr UINT kStatesBase = 40;
constexpr UINT kStateItem = 12;
constexpr UINT kShortStatesLength = 52;
constexpr int kDropDownType = 31;

}  // namespace

CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::BuildListRecord(CControlBase* control) {
  if (auto* list = dynamic_cast<CControlTextListBase*>(control)) {
    const int items = list->GetListItemCount();
    // Three items give 56 + 24 = 80 bytes; none or one gives 64, which still has room for one
    // item.
    const UINT length = items >= 2 ? kListBase + kListItem * static_cast<UINT>(items) : kShortListLength;
    tagRecord record = NewRecord(control, length, GetRecordKind(control));
    BYTE* at = record.bytes.get();
    PutAddressRecord(control, at);
    // The index of the last item, 0 for an empty list. FindPictureSlot reads it back to tell which
    // picture keys are valid.
    PutPackageU16(at + 44, static_cast<WORD>(std::max(items - 1, 0)));
    // The list's own place, as the editor shows it: the panel turns it itself.
    PutPackageU16(at + 46, static_cast<WORD>(control->GetX()));
    PutPackageU16(at + 48, static_cast<WORD>(control->GetY()));
    PutPackageU16(at + 50, static_cast<WORD>(control->GetWidth()));
    PutPackageU16(at + 52, static_cast<WORD>(control->GetHeight()));
    CDWordArray colours;
    list->GetListBackColors(colours);
    for (INT_PTR k = 0; k < colours.GetSize(); ++k) {
      // The colour follows the item's four-byte picture offset: item 1 has it at 56 + 4 + 8 = 68.
      // Colours beyond the record's items are dropped.
      const UINT field = kListBase + 4 + kListItem * static_cast<UINT>(k);
      if (field + 2 > length) break;
      PutPackageU16(at + field, ColorTo565(colours[k]));
    }
    if (control->GetType() != kDropDownType && control->IsTransparent())
      CDefaultAttributes::GetInstance().RaiseRequiredFirmware(212, 11);
    return record;
  }
  const bool animation = dynamic_cast<CControlAnimate*>(control) != nullptr;
  auto* pictures = dynamic_cast<CControlImageList*>(control);
  if (!animation && !pictures) return {};
  const int states = animation ? control->GetItemCount() : pictures->GetCount();
  // Three states give 40 + 36 = 76 bytes; fewer than two give 52, room for one state.
  const UINT length = states >= 2 ? kStatesBase + kStateItem * static_cast<UINT>(states) : kShortStatesLength;
  tagRecord record = NewRecord(control, length, GetRecordKind(control));
  BYTE* at = record.bytes.get();
  PutAddressRecord(control, at);
  at[38] = animation ? 1 : 0;
  at[39] = static_cast<BYTE>(std::clamp(states, 0, 255));
  return record;
}
