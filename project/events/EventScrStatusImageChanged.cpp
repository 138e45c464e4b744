/*
 * Loads the picture file picked for one cloud-cover status and stores its bytes in that status's
 * slot. The slot is not passed in: it is worked out from the attribute's name. A file that cannot
 * be read empties the slot.
 */
#include "project/events/EventScrStatusImageChanged.h"

#include <memory>

#include "foundation/common/Language.h"
#include "project/AttributeBase.h"
#include "project/ScrCloudCoverStyleAttributes.h"
#include "project/ScreenBase.h"
#include "project/events/EventAttributes.h"

namespace {
constexpr UINT kStatusImageNameId = 7212;  // "Status %d Image"

// Each index is put into the loaded name pattern and compared with the attribute's name, so index
// 2 matches "Status 2 Image". The name must therefore come from the same language text. No match
// gives -1.
int StatusIndexOf(const CAttributeBase* attribute) {
  if (!attribute->GetName()) return -1;
  CString format;
  CLanguage::GetInstance().LoadString(format, kStatusImageNameId);
  for (int index = 0; index < CScrCloudCoverStyleAttributes::kStatusCount; ++index) {
    CString name;
    name.Format(format.GetString(), index);
    if (name.Compare(attribute->GetName()) == 0) return index;
  }
  return -1;
}
}  // namespace

CEventScrStatusImageChanged* CEventScrStatusImageChanged::GetInstance() {
  static CEventScrStatusImageChanged instance;
  return &instance;
}

int CEventScrStatusImageChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  CScreenBase* screen = attribute->GetOwnerScreen();
  const int index = StatusIndexOf(attribute);
  // Attributes that are not status pictures end here, before a file is read.
  if (!screen || index < 0) return 0;
  CString path;
  EventAttributes::GetText(attribute, path);
  BYTE* bytes = nullptr;
  int size = 0;
  if (!EventAttributes::ReadPictureFile(path.GetString(), false, screen->GetWidth(), screen->GetHeight(), nullptr,
                                        bytes, size)) {
    ClearStatusImage(screen, index);
    return 1;
  }
  // This frees the array on return, after the store call has finished with it.
  std::unique_ptr<BYTE[]> owned(bytes);
  StoreStatusImage(screen, index, owned.get(), static_cast<UINT>(size));
  return 1;
}

void CEventScrStatusImageChanged::StoreStatusImage(CScreenBase* screen, int index, const BYTE* data, UINT size) {
  // A screen without cloud-cover attributes is passed over silently, for storing and clearing
  // alike.
  if (screen && screen->GetCloudCoverAttributes()) screen->GetCloudCoverAttributes()->SetStatusImageData(index, data, size);
}

void CEventScrStatusImageChanged::ClearStatusImage(CScreenBase* screen, int index) {
  // Null data with size 0 stands for no picture.
  StoreStatusImage(screen, index, nullptr, 0);
}
