/*
 * Finds a default size in a fixed order: the control's own picture, then the skin's face picture
 * for button types, then a table by type. The first source that applies settles it, and the
 * caller's width and height are written only on success.
 */
#include "controls/NaturalSize.h"

#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"
#include "project/ControlBase.h"
#include "project/events/EventImageChanged.h"

namespace {

struct TypeSize {
  int width;
  int height;
  // Places not listed are zero-initialised, and the search stops at the first 0, so type 0 cannot
  // be given a size here.
  int types[6];  // ended by 0
};

constexpr TypeSize kTypeSizes[] = {
    {150, 50, {13, 14, 34}},
    {330, 20, {15, 21, 26, 28, 35}},
    {230, 50, {16, 19, 31}},
    {800, 480, {20, 22, 23, 24, 33}},
    {300, 300, {25, 32, 36}},
};

bool IsButton(int type) { return type >= 8 && type <= 11; }

// The buttons take the size of their skin's face picture.
int SkinFaceSize(int& width, int& height) {
  COM_GUI_EX::CGUIEXImageData* face = CPictureManagement::GetInstance()->GetImage(0);
  if (!face || face->GetWidth() <= 0 || face->GetHeight() <= 0) return 0;
  width = face->GetWidth();
  height = face->GetHeight();
  return 1;
}

}  // namespace

int GetControlNaturalSize(CControlBase* control, int& width, int& height) {
  if (!control) return 0;
  int pictureWidth = 0, pictureHeight = 0;
  if (CEventImageChanged::GetImageSize(control, pictureWidth, pictureHeight)) {
    width = pictureWidth;
    height = pictureHeight;
    return 1;
  }
  const int type = control->GetType();
  // Returns even when the skin has no usable picture, so a button type never reaches the table.
  if (IsButton(type)) return SkinFaceSize(width, height);
  for (const TypeSize& size : kTypeSizes)
    for (int listed : size.types) {
      if (listed == 0) break;
      if (listed != type) continue;
      width = size.width;
      height = size.height;
      return 1;
    }
  return 0;
}
