// The property grid's small picture buttons of the skin pictures' manager.
#include "foundation/gui/ColorStyleBase.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "foundation/gui/PictureManagement.h"
#include "platform/win/Resources.h"

using COM_GUI_EX::CGUIEXSmoothBtn;

namespace {

constexpr UINT kCheckBox = 1028;
constexpr UINT kCheckBoxHighlighted = 1027;
constexpr UINT kDeleteCross = 183;
constexpr UINT kPalette = 191;
constexpr UINT kPaletteOnBlue = 208;
constexpr UINT kPlus = 1021;
constexpr UINT kMinus = 1022;
// These two are indexes for GetStyleColor, unlike the ids above, which name PNG resources.
constexpr int kPlusMinusBackground = 514;
constexpr int kPictureButtonBackground = 515;

// The hover picture goes into the third of the five picture arguments and the normal one fills the
// rest. A null button gives FALSE here, but callers must still test the pointer before they touch
// the button.
BOOL CreateWithPictures(CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id, UINT normal,
                        UINT hover) {
  if (!button) return FALSE;
  const HINSTANCE module = GetModuleHandle(nullptr);
  return button->Create(text, rect, parent, id, module, module, "PNG", normal, normal, hover, normal, normal);
}

// Applied after Create whatever it answered. Without withBackground the button's background colour
// is left as it was.
void FinishPictureLook(CGUIEXSmoothBtn* button, bool withBackground) {
  if (withBackground) button->SetBkColor(GetStyleColor(kPictureButtonBackground));
  button->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH);
  button->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
  button->SetModified();
}

// Serves both to make a sign button and to swap the picture of an existing one. The text,
// rectangle, parent and id matter only when create is set; otherwise the answer is TRUE for any
// button that is not null.
BOOL InitSignButton(CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id, bool create,
                    UINT picture) {
  if (!button) return FALSE;
  BOOL result = TRUE;
  if (create) {
    // Created without pictures, because LoadImage below supplies the sign in both cases.
    result = button->Create(text, rect, parent, id, GetModuleHandle(nullptr), nullptr, nullptr, 0, 0, 0, 0, 0);
    button->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
    button->SetBkColor(GetStyleColor(kPlusMinusBackground));
    button->SetTransparent(0);
    button->SetImageMode(COM_GUI_EX::IMAGE_MODE_CONTAIN_TILED);
    // Only the pressed state gets its own picture position here.
    button->SetStateImagePos(1, 1, COM_GUI_EX::BUTTON_STATE_PRESSED);
  }
  // Runs even after a failed Create and has no influence on the answer.
  button->LoadImage(picture, "PNG", GetModuleHandle(nullptr));
  button->SetModified();
  return result;
}

}  // namespace

BOOL CPictureManagement::CreateCheckBox(CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id) {
  const BOOL result = CreateWithPictures(button, text, rect, parent, id, kCheckBox, kCheckBoxHighlighted);
  if (button) FinishPictureLook(button, false);
  return result;
}

BOOL CPictureManagement::CreateDeleteButton(CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent,
                                            UINT id) {
  // The same id serves as normal and hover picture, so the cross looks alike in both.
  const BOOL result = CreateWithPictures(button, text, rect, parent, id, kDeleteCross, kDeleteCross);
  if (button) FinishPictureLook(button, true);
  return result;
}

BOOL CPictureManagement::CreateColorButton(CGUIEXSmoothBtn* button, const RECT* rect, CWnd* parent, UINT id) {
  const BOOL result = CreateWithPictures(button, "", rect, parent, id, kPalette, kPaletteOnBlue);
  if (button) FinishPictureLook(button, true);
  return result;
}

// With create false this turns an existing minus button into a plus button and leaves its colours,
// border and image mode alone; InitMinusButton does the reverse.
BOOL CPictureManagement::InitPlusButton(CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent, UINT id,
                                        bool create) {
  return InitSignButton(button, text, rect, parent, id, create, kPlus);
}

BOOL CPictureManagement::InitMinusButton(CGUIEXSmoothBtn* button, LPCSTR text, const RECT* rect, CWnd* parent,
                                         UINT id, bool create) {
  return InitSignButton(button, text, rect, parent, id, create, kMinus);
}
