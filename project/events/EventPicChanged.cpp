/*
 * Turns a picked picture file into stored data, by one of two paths. An attribute without an owner
 * control belongs to a page, and its picture goes to the screen; otherwise it goes to the
 * control's picture data.
 */
#include "project/events/EventPicChanged.h"

#include <memory>

#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"
#include "project/events/EventAttributes.h"

namespace {

// A page's background is drawn into exactly the page's size.
void StoreBackground(CScreenBase* screen, CAttributeBase* fileName) {
  CString path;
  EventAttributes::GetText(fileName, path);
  BYTE* bytes = nullptr;
  int size = 0;
  EventAttributes::ReadPictureFile(path.GetString(), false, screen->GetWidth(), screen->GetHeight(), nullptr, bytes,
                                   size);
  // The array is freed when this function returns, so the pointer handed to the screen is valid
  // only until then.
  std::unique_ptr<BYTE[]> owned(bytes);
  screen->SetPictureData(owned.get(), static_cast<UINT>(size));
}
}  // namespace

CEventPicChanged* CEventPicChanged::GetInstance() {
  static CEventPicChanged instance;
  return &instance;
}

int CEventPicChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CControlBase* control = attribute->GetOwnerControl();
  if (!control) {
    if (!attribute->GetOwnerScreen()) return 0;
    StoreBackground(attribute->GetOwnerScreen(), attribute);
    return 1;
  }
  SIZE limit{};
  const int limited = EventAttributes::GetScreenSize(control, limit);
  // The screen size limits the picture only if it could be found; otherwise a null limit is
  // passed.
  EventAttributes::StorePictureFile(attribute, EventAttributes::Find(control, EventNames::kPictureData), false,
                                    limited ? &limit : nullptr);
  // The reset follows the storing, so the minimum size is asked for with the new picture in place.
  control->ResetMinimumSize();
  int width = 0, height = 0;
  control->GetMinimumSize(width, height);
  return 1;
}
