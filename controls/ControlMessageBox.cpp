/*
 * Describes a message box with its texts, buttons, icon and the register or coil that takes its
 * output. On the design surface the control itself appears as a centred icon; the full box is a
 * separate sample overlay, measured by LayoutOverlay and painted by DrawOverlayContent from the
 * same attributes. Binding and the defaults both refresh the data flags at their end, after the
 * values they depend on are in place.
 */
#include "controls/ControlMessageBox.h"

#include "controls/ControlParts.h"
#include "foundation/common/Language.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GlobalSplitImageMG.h"
#include "foundation/gui/PictureManagement.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventCoilChanged.h"
#include "project/events/EventMsgBoxTargetTypeChanged.h"
#include "properties/CurrentCoilDspF.h"
#include "properties/CurrentRegisterDspF.h"
#include "properties/MsgBoxIconTypeDspF.h"
#include "properties/MsgBoxOutputTypeDspF.h"

using namespace control_parts;

namespace {

// The ids up to the cancel caption name attributes, shared by creation and binding.
constexpr UINT kShowSampleName = 9320;
constexpr UINT kOutputTypeName = 9321;
constexpr UINT kOutputRegisterName = 9322;
constexpr UINT kOutputRegisterAddrName = 9323;
constexpr UINT kOutputCoilName = 9324;
constexpr UINT kOutputCoilAddrName = 9325;
constexpr UINT kTitleName = 9300;
constexpr UINT kInformationName = 9301;
constexpr UINT kIconTypeName = 9302;
constexpr UINT kShowOKName = 9326;
constexpr UINT kOKCaptionName = 9327;
constexpr UINT kShowCancelName = 9328;
constexpr UINT kCancelCaptionName = 9329;
// These two are ids of language texts that fill a new box; they name no attribute.
constexpr UINT kTitleText = 9330;
constexpr UINT kInformationText = 9331;
constexpr int kWarningSkin = 41;
constexpr int kQuestionSkin = 42;

}  // namespace

// With make zero the control starts without attributes, and its pointers are filled by a later
// BindAttributes.
CControlMessageBox::CControlMessageBox(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlMessageBox::ResetDefaults();
}

int CControlMessageBox::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// The group chosen here must agree with the one searched in BindAttributes, or the pointer would
// stay null.
void CControlMessageBox::CreateAttributeGroups() {
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeBool, kShowSampleName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kOutputTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kOutputRegisterName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kOutputRegisterAddrName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kOutputCoilName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kOutputCoilAddrName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kTitleName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kInformationName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kIconTypeName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kShowOKName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kOKCaptionName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kShowCancelName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kCancelCaptionName);
}

// All pointers are looked up before any handler runs, so a handler that calls back into this
// control finds them set.
void CControlMessageBox::BindAttributes() {
  m_pShowSample = FindNamed(GetCustomAttributes(), {kShowSampleName});
  m_pOutputType = FindNamed(GetDataAttributes(), {kOutputTypeName});
  m_pOutputRegister = FindNamed(GetDataAttributes(), {kOutputRegisterName});
  m_pOutputRegisterAddr = FindNamed(GetDataAttributes(), {kOutputRegisterAddrName});
  m_pOutputCoil = FindNamed(GetDataAttributes(), {kOutputCoilName});
  m_pOutputCoilAddr = FindNamed(GetDataAttributes(), {kOutputCoilAddrName});
  m_pTitle = FindNamed(GetDisplayAttributes(), {kTitleName});
  m_pInformation = FindNamed(GetDisplayAttributes(), {kInformationName});
  m_pIconType = FindNamed(GetDisplayAttributes(), {kIconTypeName});
  m_pShowOK = FindNamed(GetDisplayAttributes(), {kShowOKName});
  m_pOKCaption = FindNamed(GetDisplayAttributes(), {kOKCaptionName});
  m_pShowCancel = FindNamed(GetDisplayAttributes(), {kShowCancelName});
  m_pCancelCaption = FindNamed(GetDisplayAttributes(), {kCancelCaptionName});
  if (m_pOutputType) {
    m_pOutputType->SetFiller(CMsgBoxOutputTypeDspF::GetInstance());
    // A change of the output type runs this handler, and it is run once more by hand further down.
    m_pOutputType->SetPostChangeHandler(CEventMsgBoxTargetTypeChanged::GetInstance());
  }
  if (m_pOutputRegister) m_pOutputRegister->SetFiller(CCurrentRegisterDspF::GetInstance());
  if (m_pOutputCoil) {
    m_pOutputCoil->SetFiller(CCurrentCoilDspF::GetInstance());
    m_pOutputCoil->SetPostChangeHandler(CEventCoilChanged::GetInstance());
  }
  if (m_pIconType) m_pIconType->SetFiller(CMsgBoxIconTypeDspF::GetInstance());
  // Running the handler now brings the control in line with the stored output type without waiting
  // for an edit. It has to follow the lookups above.
  RunPostChangeHandler(m_pOutputType);
  // This box hides the appearance settings it does not use, and also the common register, since
  // its output has a register attribute of its own.
  SetShown(this,
           {&CControlBase::ShowOpePermissions, &CControlBase::ShowDspPermissions, &CControlBase::ShowDisplayControl,
            &CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowItalic, &CControlBase::ShowUnderline, &CControlBase::ShowForeColor,
            &CControlBase::ShowBackColor, &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowBold, &CControlBase::ShowCOMPort, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           1);
  CControlBase::BindAttributes();
  // Comes after the base binding, because the base class binds attributes of its own first.
  RefreshDataFlags();
}

// The station defaults are set before the data flags are refreshed, so the flags are worked out
// from the new values.
void CControlMessageBox::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  RefreshDataFlags();
  CLanguage& language = CLanguage::GetInstance();
  // Title and information are loaded in the language in force when the defaults are set.
  SetTextOf(m_pTitle, language.LoadText(kTitleText));
  SetTextOf(m_pInformation, language.LoadText(kInformationText));
  // Just the OK button is switched on. The Cancel button gets its caption below, ready for when it
  // is shown.
  SetBoolOf(m_pShowOK, 1);
  SetTextOf(m_pOKCaption, "OK");
  SetTextOf(m_pCancelCaption, "Cancel");
}

// These read the stored attributes directly; which of register and coil applies depends on the
// output type.
int CControlMessageBox::GetOutputType() { return IntOf(m_pOutputType); }
int CControlMessageBox::GetOutputRegister() { return IntOf(m_pOutputRegister); }
int CControlMessageBox::GetOutputRegisterAddr() { return IntOf(m_pOutputRegisterAddr); }
int CControlMessageBox::GetOutputCoil() { return IntOf(m_pOutputCoil); }
int CControlMessageBox::GetOutputCoilAddr() { return IntOf(m_pOutputCoilAddr); }
int CControlMessageBox::IsShowOK() { return IntOf(m_pShowOK); }
int CControlMessageBox::IsShowCancel() { return IntOf(m_pShowCancel); }
// The four show methods change whether an output field is visible, not the value stored in it.
void CControlMessageBox::ShowOutputRegister(int shown) { ShowOf(m_pOutputRegister, shown); }
void CControlMessageBox::ShowOutputRegisterAddr(int shown) { ShowOf(m_pOutputRegisterAddr, shown); }
void CControlMessageBox::ShowOutputCoil(int shown) { ShowOf(m_pOutputCoil, shown); }
void CControlMessageBox::ShowOutputCoilAddr(int shown) { ShowOf(m_pOutputCoilAddr, shown); }

// The sample belongs to the editor, so a running simulation has no overlay even with the sample
// switched on.
int CControlMessageBox::HasOverlay() { return IsSimulationRunning() ? 0 : IntOf(m_pShowSample); }

void CControlMessageBox::LayoutOverlay(RECT& out, int force) {
  // Without the sample and without force the rectangle and the title height stay as they were, so
  // the caller must not expect a fresh result.
  if (!force && !IntOf(m_pShowSample)) return;
  // One measurement gives both results: the box goes into the caller's rectangle and the title
  // height is kept in the member.
  m_nTitleHeight = CGlobalSplitImageMG::GetInstance()->MeasureMessageBox(
      this, GetFontNameIndex(), GetFontSizeIndex(), TextOf(m_pTitle), TextOf(m_pInformation), &out);
}

void CControlMessageBox::DrawOverlayContent(COM_GUI_EX::CGUIEXDC* surface, int width, int height, int force) {
  // The same test as in LayoutOverlay, so a box is painted under the conditions under which it was
  // measured. A nonzero force passes both.
  if (!force && !IntOf(m_pShowSample)) return;
  // The font and the two texts must be those used for measuring, or the content would not match
  // the measured box.
  CGlobalSplitImageMG::GetInstance()->DrawMessageBox(
      surface, width, height, kOverlayKeyColor, GetFontNameIndex(), GetFontSizeIndex(), IsBold(), TextOf(m_pTitle),
      TextOf(m_pInformation), IntOf(m_pIconType), IsShowCancel() != 0, TextOf(m_pCancelCaption), IsShowOK() != 0,
      TextOf(m_pOKCaption));
}

void CControlMessageBox::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  if (GetCurrentItem() != -1 || IsSimulationRunning() || width <= 0 || height <= 0) return;
  // Icon type 1 gives the question picture, and any other value the warning picture.
  const int skin = IntOf(m_pIconType) == 1 ? kQuestionSkin : kWarningSkin;
  int iconWidth = 0, iconHeight = 0;
  // Without a known picture size the icon cannot be centred, so nothing is drawn.
  if (!CPictureManagement::GetInstance()->GetImageSize(skin, &iconWidth, &iconHeight)) return;
  // The icon keeps its own size: 32 pixels in a control 100 wide start at 34. In a control 20 wide
  // they start at -6 and stick out equally on both sides.
  DrawSkinPicture(surface, skin, x + ((width - iconWidth) >> 1), y + ((height - iconHeight) >> 1), iconWidth,
                  iconHeight, false);
}
