/*
 * Draws one entry of a stored picture set, chosen by the preview item, the live register value or
 * the stored display choice. The whole set lives in one byte attribute, which ChooseEntry unpacks
 * again for each drawing; DrawDesign then paints the picture and the text, with the background
 * picture and a plain rounded box as fallbacks. A new control must append its attributes, bind the
 * member pointers and set the defaults in that order, because the accessors work through the bound
 * pointers.
 */
#include "controls/ControlImageList.h"

#include <cstring>

#include "controls/ControlParts.h"
#include "controls/PictureListSet.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/PicListDispStatusDspF.h"
#include "properties/PicListValueDspF.h"

using namespace control_parts;

namespace {

// These ids tie creation to binding: CreateAttributeGroups appends an attribute under an id and
// BindAttributes looks it up by the same id in the same group.
constexpr UINT kVarTypeName = 7950;
constexpr UINT kCountName = 7951;
constexpr UINT kSetName = 7952;
constexpr UINT kDisplayName = 7953;
constexpr UINT kImageListBackImageDataName = 7954;
constexpr UINT kImageListBackImageName = 7955;
constexpr COLORREF kDarkGrey = 0x333333;
constexpr int kMiddleRight = 5;
constexpr BYTE kShadowAlpha = 51;
constexpr BYTE kShadowWidth = 2;

// The image object is built from the bytes on each call and lives just for this drawing, so
// nothing is cached between paints.
void DrawPicture(COM_GUI_EX::CGUIEXDC* surface, const std::vector<BYTE>& bytes, int x, int y, int width, int height) {
  COM_GUI_EX::CGUIEXImageData image(bytes.data(), static_cast<int>(bytes.size()));
  surface->DrawImage(&image, x, y, width, height, false);
}

}  // namespace

// With make zero no attribute is created and the member pointers stay null until BindAttributes
// runs on a filled list.
CControlImageList::CControlImageList(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlImageList::ResetDefaults();
}

int CControlImageList::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlImageList::CreateAttributeGroups() {
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kVarTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kCountName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kSetName);
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kDisplayName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kImageListBackImageDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kImageListBackImageName);
}

// A lookup may find nothing, so each pointer is tested before it is used here. It can be run
// again, since it just looks up and sets flags.
void CControlImageList::BindAttributes() {
  m_pDisplay = FindNamed(GetCustomAttributes(), {kDisplayName});
  m_pSet = FindNamed(GetDataAttributes(), {kSetName});
  m_pCount = FindNamed(GetDataAttributes(), {kCountName});
  m_pVarType = FindNamed(GetDataAttributes(), {kVarTypeName});
  m_pBackImageData = FindNamed(GetHideAttributes(), {kImageListBackImageDataName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kImageListBackImageName});
  if (m_pDisplay) m_pDisplay->SetFiller(CPicListDispStatusDspF::GetInstance());
  if (m_pVarType) m_pVarType->SetFiller(CNumberVarTypeDspF::GetInstance());
  if (m_pSet) m_pSet->SetFiller(CPicListValueDspF::GetInstance());
  // The count belongs to the stored set, so it is not open to editing by hand; SetCount is the way
  // for code to write it.
  if (m_pCount) m_pCount->SetReadOnly(1);
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowForeColor,
            &CControlBase::ShowBackColor, &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle,
            &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowTransparent, &CControlBase::ShowCOMPort, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr},
           1);
  CControlBase::BindAttributes();
}

// The base defaults come first, so that the line colour, value type and alignment below override
// them.
void CControlImageList::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  SetLineColor(kDarkGrey);
  SetIntOf(m_pVarType, 1);
  SetTextAlign(kMiddleRight);
}

// One more than the stored count: a count of 3 gives 4 items. If the set also holds 3 entries,
// ChooseEntry takes items 0 to 2 as entries and lets item 3 fall back to the display choice.
int CControlImageList::GetItemCount() { return IntOf(m_pCount) + 1; }
int CControlImageList::GetCount() { return IntOf(m_pCount); }

// The buffer is sized from the attribute's length and then cut to the count left in copied after
// the read. An empty attribute leaves the vector empty.
void CControlImageList::GetImageSet(std::vector<BYTE>& out) {
  out.clear();
  const int length = BytesLengthOf(m_pSet);
  if (length <= 0) return;
  out.resize(static_cast<std::size_t>(length));
  UINT copied = static_cast<UINT>(length);
  m_pSet->GetBytes(out.data(), copied);
  out.resize(copied);
}

// An empty vector is ignored, so a stored set cannot be cleared through this method.
void CControlImageList::SetImageSet(const std::vector<BYTE>& bytes) {
  if (!bytes.empty()) SetBytesOf(m_pSet, bytes.data(), static_cast<UINT>(bytes.size()));
}

void CControlImageList::SetCount(int count) { SetIntOf(m_pCount, count); }
int CControlImageList::GetVarType() { return IntOf(m_pVarType); }

void CControlImageList::AdjustAddressFormat(WORD& format, int& wordCount) {
  AdjustIndexRegisterFormat(GetVarType(), format, wordCount);
}
int CControlImageList::GetDisplayStatus() { return IntOf(m_pDisplay); }
void CControlImageList::SetDisplayStatus(int status) { SetIntOf(m_pDisplay, status); }
int CControlImageList::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlImageList::SetBackImage(LPCSTR name) { SetTextOf(m_pBackImage, name); }

// The shown entry: the current item of a preview, the live value while the simulation runs,
// else "Display"; a choice past the set's end shows the first entry.
bool CControlImageList::ChooseEntry(tagPictureListEntry& entry) {
  // The sources are tried from weakest to strongest, a later one replacing the earlier: display
  // choice, valid preview item, live value. On false the entry is left untouched.
  std::vector<BYTE> bytes;
  GetImageSet(bytes);
  if (bytes.empty()) return false;
  CPictureListSet set(std::move(bytes));
  const int count = set.GetCount();
  int choice = GetDisplayStatus();
  const int item = GetCurrentItem();
  if (item >= 0 && item < count) choice = item;
  if (IsSimulationRunning()) choice = GetRuntimeIndex(count);
  if (choice < 0 || count <= 0) return false;
  // With 4 entries, choice 2 reads entry 2 and choice 7 reads entry 0; a negative choice has
  // already returned false above.
  set.ReadEntry(choice < count ? choice : 0, entry);
  return true;
}

void CControlImageList::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  tagPictureListEntry entry;
  // The answer is not needed: without a chosen entry the image stays empty, and the fallbacks
  // below take over.
  ChooseEntry(entry);
  const int width = GetWidth(), height = GetHeight();
  if (!IsTransparent()) {
    if (entry.image.empty()) {
      // The first call, with no buffer, asks for the length; the second one fills the vector.
      std::vector<BYTE> back(static_cast<std::size_t>(GetBackImageData(nullptr, 0)));
      if (!back.empty()) GetBackImageData(back.data(), static_cast<UINT>(back.size()));
      entry.image = std::move(back);
    }
    if (entry.image.empty()) {
      // The box leaves 2 pixels at the left and top and 3 at the right and bottom: a width of 100
      // gives a box of 95.
      surface->DrawShadowRoundRect(x + 2, y + 2, width - 5, height - 5, GetLineColor(), entry.backColor, kShadowAlpha,
                                   kShadowWidth);
    } else {
      DrawPicture(surface, entry.image, x, y, width, height);
    }
  }
  // The text area keeps the control's full height but sits one pixel lower. The text is drawn for
  // a transparent control too.
  const RECT area{x, y + 1, x + width, y + height + 1};
  DrawControlText(surface, this, DecodeStored(entry.text.GetString()), area, entry.textColor, 0, 0);
}

// A null pointer and an empty vector both give null, so the caller cannot tell them apart by the
// result.
BYTE* CopyByteArrayData(const std::vector<BYTE>* bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  BYTE* copy = new BYTE[bytes->size()];
  std::memcpy(copy, bytes->data(), bytes->size());
  return copy;
}
