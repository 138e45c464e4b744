/*
 * Keeps the settings of a page-jump button as attributes in the hide, display and data lists, and
 * draws the button from them. A new button creates its attributes, binds them and resets them in
 * the constructor; one built with make 0 has null attribute pointers until BindAttributes runs.
 * Binding finds attributes by name, adds those that are lacking, attaches fillers and change
 * handlers, and runs three of the handlers to settle the grid. Getters, drawing and page
 * renumbering then work through the bound pointers. The grey look is not stored: it is worked out
 * from the jump settings and the owner screen's place in the screens list.
 */
#include "controls/ControlPButton.h"

#include "controls/ControlParts.h"
#include "controls/PictureButtonDrawing.h"
#include "foundation/common/Language.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/events/EventChangePageTypeChanged.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventPageLinkedOpeChanged.h"
#include "project/events/EventWButtonTypeChanged.h"
#include "properties/ChangePageTypeDspF.h"
#include "properties/CoilCommandTypeDspF4Page.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/PageChangeDspF.h"
#include "properties/PageChangeLinkedOpeDspF.h"
#include "properties/RegisterCommandTypeDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kPictureDataName = 7566;
constexpr UINT kGreyOutName = 7446;
constexpr UINT kPictureName = 7567;
constexpr UINT kTextName = 7440;
// BindAttributes looks the text attribute up by this id, while CreateAttributeGroups names it with
// kTextName, so a change to either has to keep both leading to the same attribute.
constexpr UINT kTextMatchName = 7560;
constexpr UINT kTextDefault = 7441;
constexpr UINT kPButtonVarTypeName = 7568;
constexpr UINT kSetRegisterName = 7449;
constexpr UINT kOperateValueName = 7563;
constexpr UINT kSetCoilName = 7448;
constexpr UINT kJumpTypeName = 7442;
constexpr UINT kJumpPageName = 7443;
constexpr UINT kConcurrencyName = 7447;
constexpr int kJumpToPage = 0;

}  // namespace

CControlPButton::CControlPButton(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  // The order is fixed: binding searches for what creation appended, and the reset writes through
  // the pointers that binding filled.
  CreateAttributeGroups();
  BindAttributes();
  CControlPButton::ResetDefaults();
}

int CControlPButton::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

// The order of the appends is the order of the attributes in their lists. CreateMissingAttributes
// rebuilds the same order, so a new attribute has to be placed in both.
void CControlPButton::CreateAttributeGroups() {
  CAttrList* display = GetDisplayAttributes();
  CAttrList* data = GetDataAttributes();
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPictureDataName);
  SetBoolOf(Append(display, this, CAttributeBase::kTypeBool, kGreyOutName), 1);
  Append(display, this, CAttributeBase::kTypeString, kPictureName);
  SetTextOf(Append(display, this, CAttributeBase::kTypeString, kTextName), CLanguage::GetInstance().LoadText(kTextDefault));
  SetIntOf(Append(data, this, CAttributeBase::kTypeEnum, kPButtonVarTypeName), 1);
  Append(data, this, CAttributeBase::kTypeEnum, kSetRegisterName);
  Append(data, this, CAttributeBase::kTypeDouble, kOperateValueName);
  Append(data, this, CAttributeBase::kTypeDouble, picture_button::kMaxNameId);
  Append(data, this, CAttributeBase::kTypeEnum, kSetCoilName);
  Append(data, this, CAttributeBase::kTypeEnum, kJumpTypeName);
  Append(data, this, CAttributeBase::kTypeEnum, kJumpPageName);
  Append(data, this, CAttributeBase::kTypeEnum, kConcurrencyName);
}

void CControlPButton::BindAttributes() {
  CAttrList* display = GetDisplayAttributes();
  m_pGreyOut = FindNamed(display, {kGreyOutName});
  m_pPicture = FindNamed(display, {kPictureName});
  m_pText = FindNamed(display, {kTextMatchName});
  CAttrList* data = GetDataAttributes();
  m_pJumpType = FindNamed(data, {kJumpTypeName});
  m_pJumpPage = FindNamed(data, {kJumpPageName});
  m_pConcurrency = FindNamed(data, {kConcurrencyName});
  m_pSetCoil = FindNamed(data, {kSetCoilName});
  m_pVarType = FindNamed(data, {kPButtonVarTypeName});
  m_pSetRegister = FindNamed(data, {kSetRegisterName});
  m_pOperateValue = FindNamed(data, {kOperateValueName});
  // One attribute holds the limit, whether it is a maximum or a minimum, so it has to be searched
  // under both names.
  m_pLimit = FindNamed(data, {picture_button::kMaxNameId, picture_button::kMinNameId});
  // The picture bytes are taken by their place from the end of the hide list, not by name, and are
  // then given the current name. An attribute appended after them in CreateAttributeGroups would
  // be bound in their stead.
  m_pPictureData = FromEnd(GetHideAttributes(), 0);
  Rename(m_pPictureData, kPictureDataName);
  // A null pointer from the searches above marks an attribute as missing, so this runs after them.
  // It also runs before the fillers and handlers are set, so that added attributes get theirs too.
  CreateMissingAttributes();

  if (m_pPicture) m_pPicture->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (m_pVarType) m_pVarType->SetFiller(CNumberVarTypeDspF::GetInstance());
  if (m_pSetRegister) {
    m_pSetRegister->SetFiller(CRegisterCommandTypeDspF::GetInstance());
    m_pSetRegister->SetPostChangeHandler(CEventWButtonTypeChanged::GetInstance());
  }
  if (m_pSetCoil) m_pSetCoil->SetFiller(CCoilCommandTypeDspF4Page::GetInstance());
  if (m_pJumpType) {
    m_pJumpType->SetFiller(CChangePageTypeDspF::GetInstance());
    m_pJumpType->SetPostChangeHandler(CEventChangePageTypeChanged::GetInstance());
  }
  if (m_pJumpPage) m_pJumpPage->SetFiller(CPageChangeDspF::GetInstance());
  if (m_pConcurrency) {
    m_pConcurrency->SetFiller(CPageChangeLinkedOpeDspF::GetInstance());
    m_pConcurrency->SetPostChangeHandler(CEventPageLinkedOpeChanged::GetInstance());
  }

  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowLineColor,
            &CControlBase::ShowBackColor, &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle},
           0);
  SetShown(this, {&CControlBase::ShowTransparent, &CControlBase::ShowBold}, 1);
  // Binding changes no value, so no change event would fire by itself. Running the handlers here
  // once lets what depends on the jump type, the register operation and the concurrency follow the
  // stored values.
  RunPostChangeHandler(m_pJumpType);
  RunPostChangeHandler(m_pSetRegister);
  RunPostChangeHandler(m_pConcurrency);
  CControlBase::BindAttributes();
}

// Records of older versions lack the grey look, the concurrent operation and the register
// operation; they gain them in the order new buttons have.
void CControlPButton::CreateMissingAttributes() {
  CAttrList* display = GetDisplayAttributes();
  CAttrList* data = GetDataAttributes();
  if (!m_pGreyOut) {
    // Placed before the picture, which gives grey out, picture, text as in a new button, with the
    // same starting value of 1.
    m_pGreyOut = InsertBefore(display, this, CAttributeBase::kTypeBool, kGreyOutName, m_pPicture);
    SetBoolOf(m_pGreyOut, 1);
  }
  if (!m_pConcurrency) m_pConcurrency = Append(data, this, CAttributeBase::kTypeEnum, kConcurrencyName);
  // From here on the insertions go directly before the jump type, one after another. With the
  // whole group missing, the list ends up as variable type, register, operate value, limit, coil,
  // jump type; swapping two of these blocks would swap the attributes.
  if (!m_pVarType) {
    m_pVarType = InsertBefore(data, this, CAttributeBase::kTypeEnum, kPButtonVarTypeName, m_pJumpType);
    SetIntOf(m_pVarType, 1);
  }
  if (!m_pSetRegister) m_pSetRegister = InsertBefore(data, this, CAttributeBase::kTypeEnum, kSetRegisterName, m_pJumpType);
  if (!m_pOperateValue)
    m_pOperateValue = InsertBefore(data, this, CAttributeBase::kTypeDouble, kOperateValueName, m_pJumpType);
  if (!m_pLimit) m_pLimit = InsertBefore(data, this, CAttributeBase::kTypeDouble, picture_button::kMaxNameId, m_pJumpType);
  if (!m_pSetCoil) m_pSetCoil = InsertBefore(data, this, CAttributeBase::kTypeEnum, kSetCoilName, m_pJumpType);
}

// "Var Type" and "Grey Out" come first so that the base's reset sees the button's type.
void CControlPButton::ResetDefaults() {
  SetIntOf(m_pVarType, 1);
  SetBoolOf(m_pGreyOut, 1);
  CControlBase::ResetDefaults();
}

// The null test keeps a null argument from matching m_pText while that is still unbound.
int CControlPButton::IsAppearanceExempt(CAttributeBase* attribute) { return attribute && attribute == m_pText ? 1 : 0; }
int CControlPButton::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }
void CControlPButton::SetText(LPCSTR text) { SetTextOf(m_pText, text); }
LPCSTR CControlPButton::GetText() { return TextOf(m_pText); }
void CControlPButton::SetTextW(LPCWSTR text) { StoreWideText(m_pText, text); }
LPCWSTR CControlPButton::GetTextW() { return DecodedText(m_pText); }

// A target hidden from the grid (jumping back, not to a page) means nothing to renumber.
void CControlPButton::RenumberPage(int first, int second) {
  if (!m_pJumpPage || !m_pJumpPage->IsShown()) return;
  const int page = GetJumpPage();
  // This is a swap of two page numbers, not a move. With first 2 and second 5, a button for page 2
  // now jumps to 5, one for page 5 jumps to 2, and one for page 3 stays as it is.
  if (page == first) m_pJumpPage->SetInt(second);
  else if (page == second) m_pJumpPage->SetInt(first);
}

int CControlPButton::PrepareSave() {
  // The picture's name and its bytes are separate attributes in separate lists, so both are passed
  // to be kept in step before the save. The result is 0 in either case.
  DropPictureWithoutName(m_pPicture, m_pPictureData);
  return 0;
}

int CControlPButton::GetItemCount() { return picture_button::ItemCount(this, m_pText); }

void CControlPButton::UpdateDataFlagByType() {
  const int concurrency = GetConcurrency();
  // The port setting is shown for concurrency 1 and 2 and hidden for other values, such as 0 or 3.
  ShowCOMPort(m_pConcurrency && (concurrency == 1 || concurrency == 2) ? 1 : 0);
}

int CControlPButton::IsDrawnGrey() {
  // Only a jump to a given page can point at the button's own page, so other jump types are not
  // grey even with the option on.
  if (GetJumpType() != kJumpToPage || !IsGreyOut()) return 0;
  CScreenBase* screen = GetOwnerScreen();
  CScreensList* screens = screen ? screen->GetScreensList() : nullptr;
  if (!screens) return 0;
  // The page the button jumps to is looked up, rather than this page's number: the walk
  // stops at the jump page instead of running through the pages before this one.
  const int page = GetJumpPage();
  // A negative page cannot be used as a position in the list. In that case the owner screen's own
  // index is compared with it instead.
  return (page >= 0 ? screens->GetScreenAt(page) == screen : screens->IndexOf(screen) == page) ? 1 : 0;
}

void CControlPButton::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  picture_button::Draw(surface, this, x, y, m_pPictureData, m_pText, IsDrawnGrey() != 0);
}

// Besides the attributes, the drawing reads whether the page the button jumps to is its own.
bool CControlPButton::DescribeDrawing(std::vector<BYTE>& description) {
  if (!DescribeAttributes(description)) return false;
  // The own-page state can change while the attributes stay the same. A button on page 3 that
  // jumps to page 3 stops being grey once its screen moves to place 4, and without this byte the
  // two descriptions would be equal.
  description.push_back(static_cast<BYTE>(IsDrawnGrey()));
  return true;
}

// The getters read the attribute anew on each call, so an edit in the grid shows at once and no
// cached copy has to be refreshed.
int CControlPButton::GetJumpType() { return IntOf(m_pJumpType); }
int CControlPButton::GetJumpPage() { return IntOf(m_pJumpPage); }
int CControlPButton::GetConcurrency() { return IntOf(m_pConcurrency); }
int CControlPButton::GetVarType() { return IntOf(m_pVarType); }
int CControlPButton::GetSetCoil() { return IntOf(m_pSetCoil); }
int CControlPButton::GetSetRegister() { return IntOf(m_pSetRegister); }
double CControlPButton::GetOperateValue() { return DoubleOf(m_pOperateValue); }
double CControlPButton::GetLimit() { return DoubleOf(m_pLimit); }
int CControlPButton::IsGreyOut() { return IntOf(m_pGreyOut) != 0 ? 1 : 0; }
// Changes which name the limit goes by; BindAttributes finds it under either one.
void CControlPButton::SetLimitIsMax(int isMax) { picture_button::NameLimit(m_pLimit, isMax); }
// Hiding the jump page does more than clear a row in the grid: RenumberPage leaves a hidden target
// alone.
void CControlPButton::ShowJumpPage(int shown) { ShowOf(m_pJumpPage, shown); }
