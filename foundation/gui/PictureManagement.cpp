/*
 * Keeps one lazily filled cache slot per skin picture, parallel to a table of resource ids.
 * Lookups by index pass the same range check before they touch either array, and a size query goes
 * through the cache, so it loads the picture too.
 */
#include "foundation/gui/PictureManagement.h"

#include "foundation/common/FileHelpers.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/win/Resources.h"

namespace {

// The resource of each skin picture, by index.
const UINT kSkinResources[CPictureManagement::kImageCount] = {
    186, 187, 188, 185, 184, 192, 193, 194, 197, 196, 195, 198, 201, 200, 199, 209, 210, 211, 212, 221, 222, 223,
    224, 238, 239, 272, 284, 285, 286, 287, 288, 289, 295, 296, 299, 300, 1029, 1030, 318, 319, 347, 349, 350,
};

bool IsImageIndex(int index) { return index >= 0 && index < CPictureManagement::kImageCount; }

}  // namespace

CPictureManagement::CPictureManagement() = default;
// Defined here because destroying the unique_ptr members needs the complete CGUIEXImageData, which
// the header only declares.
CPictureManagement::~CPictureManagement() = default;

CPictureManagement* CPictureManagement::GetInstance() {
  static CPictureManagement instance;
  return &instance;
}

UINT CPictureManagement::GetImageResourceId(int index) const {
  return IsImageIndex(index) ? kSkinResources[index] : 0;
}

// The manager keeps ownership: callers must not delete the result, and later calls for the same
// index return the same pointer.
COM_GUI_EX::CGUIEXImageData* CPictureManagement::GetImage(int index) {
  if (!IsImageIndex(index)) return nullptr;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageData>& slot = m_images[index];
  if (!slot)
    slot = std::make_unique<COM_GUI_EX::CGUIEXImageData>(kSkinResources[index], "PNG", GetModuleHandle(nullptr));
  return slot.get();
}

// Either output may be null; both stay untouched when the index is out of range.
bool CPictureManagement::GetImageSize(int index, int* width, int* height) {
  COM_GUI_EX::CGUIEXImageData* image = GetImage(index);
  if (!image) return false;
  if (width) *width = image->GetWidth();
  if (height) *height = image->GetHeight();
  return true;
}

bool CPictureManagement::PathExists(LPCSTR path) const { return path && path[0] && FileExists(path); }
