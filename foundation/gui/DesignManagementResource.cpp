/*
 * Gives a dialog its header label and picture buttons from a font face and size read once in the
 * constructor. The two creators make the window first and then style it with those stored values.
 * The optional resource module is looked up when a skin button first needs it and is offered to
 * the button together with the program's own module.
 */
#include "foundation/gui/DesignManagementResource.h"

#include <cstdlib>

#include "foundation/common/DialogText.h"
#include "foundation/common/Language.h"
#include "foundation/common/ParametersBase.h"
#include "foundation/gui/GUIEXImageLbl.h"
#include "foundation/gui/GUIEXSmoothBtn.h"
#include "platform/win/Resources.h"
#include "platform/gdi/FontResolver.h"

using COM_GUI_EX::CGUIEXImageLbl;
using COM_GUI_EX::CGUIEXSmoothBtn;

namespace {

constexpr UINT kDesignManagementResourceFaceText = 10050;
constexpr UINT kDesignManagementResourceSizeText = 10051;
constexpr UINT kDesignManagementResourceHeaderBandPicture = 5101;
constexpr UINT kSkinButtonPicture = 1026;
constexpr UINT kSkinButtonHotPicture = 1025;
constexpr COLORREF kDisabledText = 0xAAAAAA;
constexpr int kDesignManagementResourceHeaderTextIndent = 20;
constexpr int kAlignLeft = 1;
constexpr const char* kResourceModuleName = "TavolexResource.dll";

using dialog_text::Scale;

}  // namespace

CDesignManagementResource::CDesignManagementResource() {
  CLanguage& language = CLanguage::GetInstance();
  m_strFace = platform::InterfaceFace(language.LoadText(kDesignManagementResourceFaceText)).c_str();
  m_nSize = std::atoi(language.LoadText(kDesignManagementResourceSizeText));
  m_nSkinButtonSize = m_nSize + 1;
}

CDesignManagementResource::~CDesignManagementResource() = default;

HINSTANCE CDesignManagementResource::GetResourceModule() {
  // GetModuleHandle finds a module that is already loaded; it neither loads it nor adds a
  // reference, so the handle must not be freed. A null result is not kept, and the next call looks
  // again, which lets a module loaded later still be found. Once found, the module has to stay
  // loaded as long as this object is used.
  if (!m_hResourceModule) m_hResourceModule = GetModuleHandle(kResourceModuleName);
  return m_hResourceModule;
}

void CDesignManagementResource::CreateHeaderLabel(CGUIEXImageLbl* label, const RECT& rect, LPCSTR text,
                                                  CWnd* parent) {
  if (!label) return;
  // Matches CDesignManagement::CreateHeaderLabel in picture, indent and font texts, so a change to
  // one look belongs in both.
  label->Create(text, WS_CHILD | WS_VISIBLE, rect, parent);
  label->LoadImage(kDesignManagementResourceHeaderBandPicture, "PNG", GetModuleHandle(nullptr));
  label->SetImageMode(COM_GUI_EX::IMAGE_MODE_STRETCH_TILED);
  label->SetTextAlign(kAlignLeft);
  label->SetFontFace(m_strFace);
  label->SetFontSize(m_nSize);
  label->SetTextOffset(kDesignManagementResourceHeaderTextIndent, 0);
  label->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
}

// White captions on the blue button pictures; the caption sits a little high so that it is
// centred on the picture's face rather than on its shadow.
void CDesignManagementResource::CreateSkinButton(CGUIEXSmoothBtn* button, const RECT& rect, LPCSTR text,
                                                 CWnd* parent, UINT id) {
  if (!button) return;
  const HINSTANCE module = GetModuleHandle(nullptr);
  button->Create(text, &rect, parent, id, GetResourceModule(), module, "PNG", kSkinButtonPicture, 0,
                 kSkinButtonHotPicture, 0, 0);
  button->SetFontFace(m_strFace);
  button->SetFontSize(m_nSkinButtonSize);
  button->SetBorderStyle(COM_GUI_EX::BORDER_NONE);
  // Pressing moves the picture by 1, 1 and the caption from -1, -3 to 0, -2, before scaling. Both
  // shift by the same step, so the caption stays in place on the picture.
  button->SetTextOffset(Scale(-1), Scale(-3));
  button->SetTextColor(RGB(255, 255, 255));
  button->SetTransparent(1);
  button->SetStateImagePos(Scale(1), Scale(1), COM_GUI_EX::BUTTON_STATE_PRESSED);
  button->SetStateTextOffset(0, Scale(-2), COM_GUI_EX::BUTTON_STATE_PRESSED);
  button->SetStateTextColor(kDisabledText, COM_GUI_EX::BUTTON_STATE_DISABLED);
}
