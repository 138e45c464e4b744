/*
 * Turns picture file names into stored picture bytes and reads those bytes back for their size. A
 * changed file name goes through Execute, which finds the data attribute paired with it and has
 * the file stored there. A pasted picture comes in through ApplyImageData, which writes the name
 * and the bytes itself. Pasting and measuring share CurrentPair, so both work on the picture the
 * control shows now.
 */
#include "project/events/EventImageChanged.h"

#include <memory>
#include <vector>

#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/gdi/Gdiplus.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/events/EventAttributes.h"
#include "project/events/EventLightPic0Changed.h"
#include "project/events/EventLightPic1Changed.h"
#include "project/events/EventPicChanged.h"

namespace {
constexpr UINT kPastedPictureNameId = 8050;  // "Picture copied from clipboard"
constexpr int kPictureType = 7;
constexpr int kBitButtonType = 8;
constexpr int kLightType = 12;

struct tagPicturePair {
  const tagEventName* fileName;
  const tagEventName* data;
};

using namespace EventNames;
// Both pointers are null together, so testing either one tells whether a pair exists.
constexpr tagPicturePair kNoPair{nullptr, nullptr};
constexpr tagPicturePair kPicturePair{&kPicture, &kPictureData};
constexpr tagPicturePair kBackPicturePair{&kBackImage, &kPictureData};
constexpr tagPicturePair kBackImagePair{&kBackImage, &kBackImageData};
constexpr tagPicturePair kOffPair{&kOffPicture, &kOffPictureData};
constexpr tagPicturePair kOnPair{&kOnPicture, &kOnPictureData};

// Texts and lists keep their background picture under "Picture Data".
bool KeepsBackAsPictureData(int type) { return type == 6 || type == 16 || type == 25 || type == 31; }

// Buttons, lights and number keys are small: their pictures are limited to half the screen.
bool HalvesPictures(int type) { return (type >= 8 && type <= 14) || type == 34; }

// The changed name picks the data here, not what the control shows now: an ON picture is stored
// even while OFF is displayed. Null means an unknown name or a control lacking that data.
CAttributeBase* DataAttributeFor(CControlBase* control, CAttributeBase* fileName) {
  const int type = control->GetType();
  const tagEventName* data = nullptr;
  if (EventAttributes::IsNamed(fileName, kOffPicture)) data = &kOffPictureData;
  else if (EventAttributes::IsNamed(fileName, kOnPicture)) data = &kOnPictureData;
  else if (EventAttributes::IsNamed(fileName, kPicture)) data = &kPictureData;
  else if (EventAttributes::IsNamed(fileName, kForeImage)) data = &kForeImageData;
  else if (EventAttributes::IsNamed(fileName, kPointerImage)) data = &kPointerImageData;
  else if (EventAttributes::IsNamed(fileName, kBackImage))
    data = KeepsBackAsPictureData(type) ? &kPictureData : &kBackImageData;
  return data ? EventAttributes::Find(control, *data) : nullptr;
}

// The pair that holds the picture the control shows now.
tagPicturePair CurrentPair(CControlBase* control) {
  const int type = control->GetType();
  // With a display status of 1, types 8 and 12 give the ON pair; with 0, the OFF pair.
  if (type == kBitButtonType || type == kLightType)
    return EventAttributes::GetInt(control, kDisplayStatus) ? kOnPair : kOffPair;
  if (type == kPictureType || type == 9 || type == 10) return kPicturePair;
  if (KeepsBackAsPictureData(type)) return kBackPicturePair;
  // Types listed nowhere, such as 11, end with kNoPair, so pasting does nothing and the size is 0
  // by 0.
  const bool backImage = (type >= 13 && type <= 14) || (type >= 19 && type <= 24) || type == 28 || type == 29 ||
                         (type >= 33 && type <= 36);
  return backImage ? kBackImagePair : kNoPair;
}

// The minimum size may depend on the picture, so it is reset before being asked for again. The
// returned numbers are dropped; the call matters only for what it does to the control.
void RecomputeMinimumSize(CControlBase* control) {
  control->ResetMinimumSize();
  int width = 0, height = 0;
  control->GetMinimumSize(width, height);
}
}  // namespace

CEventImageChanged* CEventImageChanged::GetInstance() {
  static CEventImageChanged instance;
  return &instance;
}

int CEventImageChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) return 0;
  SIZE limit{};
  const int limited = EventAttributes::GetScreenSize(control, limit);
  // Without a known screen size a null limit is passed, not the zeroed SIZE.
  EventAttributes::StorePictureFile(attribute, DataAttributeFor(control, attribute), HalvesPictures(control->GetType()),
                                    limited ? &limit : nullptr);
  RecomputeMinimumSize(control);
  return 1;
}

void CEventImageChanged::ApplyImageData(CControlBase* control, const BYTE* data, UINT size) {
  if (!control) return;
  const tagPicturePair pair = CurrentPair(control);
  if (!pair.fileName) return;
  {
    // The name only says where the picture came from: no file is to be read for it.
    CEventSwitchOff image(GetInstance()), picture(CEventPicChanged::GetInstance()),
        off(CEventLightPic0Changed::GetInstance()), on(CEventLightPic1Changed::GetInstance());
    if (CAttributeBase* fileName = EventAttributes::Find(control, *pair.fileName))
      fileName->SetString(CLanguage::GetInstance().LoadText(kPastedPictureNameId));
  }
  // Stored after the block above, so the four handlers are held off only while the name is
  // written.
  StoreImageData(EventAttributes::Find(control, *pair.data), data, size);
}

// Both sizes are cleared first, so a null control, missing data or a failed decode leaves 0 by 0.
// The picture is decoded anew on each call.
int CEventImageChanged::GetImageSize(CControlBase* control, int& width, int& height) {
  width = 0;
  height = 0;
  if (!control) return 0;
  const tagPicturePair pair = CurrentPair(control);
  CAttributeBase* data = pair.data ? EventAttributes::Find(control, *pair.data) : nullptr;
  const int length = data ? data->GetBytesLength() : 0;
  if (length <= 0) return 0;
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  UINT copied = 0;
  data->GetBytes(bytes.data(), copied);
  Gdiplus::Bitmap* decoded = nullptr;
  // Decodes only the bytes GetBytes reported, which need not equal the length asked for.
  if (!COM_GUI_EX::LoadBitmapFromMemory(bytes.data(), static_cast<int>(copied), &decoded) || !decoded) return 0;
  // The caller owns the decoded bitmap; this frees it on return.
  std::unique_ptr<Gdiplus::Bitmap> owned(decoded);
  width = static_cast<int>(owned->GetWidth());
  height = static_cast<int>(owned->GetHeight());
  return width > 0 && height > 0 ? 1 : 0;
}

void CEventImageChanged::StoreImageData(CAttributeBase* dataAttribute, const BYTE* data, UINT size) {
  if (dataAttribute) dataAttribute->SetBytes(data, size);
}

// Clearing is storing null with length 0, so a missing attribute is ignored here too.
void CEventImageChanged::ClearImageData(CAttributeBase* dataAttribute) { StoreImageData(dataAttribute, nullptr, 0); }
