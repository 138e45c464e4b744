/*
 * Answers by control type whether a control is exported at all or belongs to the narrower dynamic
 * set, using two fixed lists. Each dynamic type is also an export type, and a null control is in
 * neither.
 */
#include "cloud/CloudWebControl.h"

#include <algorithm>
#include <iterator>

#include "project/ControlBase.h"

namespace {

constexpr int kExportTypes[] = {8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34, 36};
constexpr int kDynamicTypes[] = {8, 12, 15, 17, 18, 19, 20, 23, 24, 25, 26, 28, 29, 32, 33, 36};
constexpr int kPicturePanelType = 36;

template <std::size_t N>
bool Contains(const int (&types)[N], int type) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

}  // namespace

int IsCloudWebControl(CControlBase* control, int dynamicOnly, int excludePicturePanel) {
  if (!control) return 0;
  const int type = control->GetType();
  if (!dynamicOnly) return Contains(kExportTypes, type) ? 1 : 0;
  // The exclusion counts only for the dynamic question; type 36 stays in the export set whatever
  // this flag says.
  if (excludePicturePanel && type == kPicturePanelType) return 0;
  return Contains(kDynamicTypes, type) ? 1 : 0;
}
