/*
 * Builds a slider from three layers: a back picture, a foreground revealed in proportion to a
 * ratio, and a pointer centred at that ratio. Ratio supplies the fraction from the current item,
 * and DrawDesign hands the same value to the foreground and the pointer, which keeps them aligned.
 * A mode of zero means horizontal and anything else vertical; this picks the skin picture, the
 * direction of growth and the side that limits the pointer. Attributes must be appended, then
 * bound, then reset, since the reset writes through bound pointers.
 */
#include "controls/ControlSliderBarPic.h"

#include <algorithm>

#include "controls/BarAttributeNames.h"
#include "controls/ControlParts.h"
#include "controls/ProgressBarParts.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"
#include "properties/ProgressBarModeDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kPointerImageName = 7924;
constexpr UINT kPointerImageDataName = 7925;
// Skin pictures, horizontal then vertical.
constexpr int kBackSkin[] = {26, 29};
constexpr int kForeSkin[] = {27, 30};
constexpr int kPointerSkin[] = {28, 31};
constexpr int kPointerState = 2;
// At or below this ratio DrawDesign leaves the foreground out, so item 0 shows the bare back
// picture when no simulation runs.
constexpr double kVisibleRatio = 0.001;

// Adds a half and lets the cast drop the fraction, which rounds to nearest for values from zero
// up: 2.5 becomes 3 and 2.4 becomes 2.
int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

CControlSliderBarPic::CControlSliderBarPic(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlSliderBarPic::ResetDefaults();
}

int CControlSliderBarPic::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlSliderBarPic::CreateAttributeGroups() {
  // BindAttributes takes the maximum and minimum from the end of the data list, so nothing may be
  // appended to that list after this call.
  progress_bar::AppendRangeAttributes(this);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, bar_names::kBackImageDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, bar_names::kForeImageDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, bar_names::kBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, bar_names::kForeImageName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPointerImageDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kPointerImageName);
}

// Sliders saved before the pointer picture existed gain its two attributes.
void CControlSliderBarPic::BindAttributes() {
  m_pMode = FindNamed(GetDisplayAttributes(), {bar_names::kModeName});
  m_pReserved = FindNamed(GetHideAttributes(), {bar_names::kReservedName});
  // The minimum is the last data attribute and the maximum the one before it. Swapping the two
  // positions would swap the range, and the renaming below would hide the mistake.
  m_pMax = FromEnd(GetDataAttributes(), 1);
  m_pMin = FromEnd(GetDataAttributes(), 0);
  Rename(m_pMax, bar_names::kMaxName);
  Rename(m_pMin, bar_names::kMinName);
  m_pCurrentVal = FindNamed(GetHideAttributes(), {bar_names::kCurrentValName});
  m_pBackImageData = FindNamed(GetHideAttributes(), {bar_names::kBackImageDataName});
  m_pForeImageData = FindNamed(GetHideAttributes(), {bar_names::kForeImageDataName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {bar_names::kBackImageName});
  m_pForeImage = FindNamed(GetDisplayAttributes(), {bar_names::kForeImageName});
  m_pPointerImageData = FindNamed(GetHideAttributes(), {kPointerImageDataName});
  // Appending only when the search fails keeps a second binding from adding the attribute twice.
  if (!m_pPointerImageData)
    m_pPointerImageData = Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kPointerImageDataName);
  m_pPointerImage = FindNamed(GetDisplayAttributes(), {kPointerImageName});
  if (!m_pPointerImage)
    m_pPointerImage = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kPointerImageName);
  if (m_pMode) m_pMode->SetFiller(CProgressBarModeDspF::GetInstance());
  for (CAttributeBase* name : {m_pBackImage, m_pForeImage, m_pPointerImage})
    if (name) name->SetPostChangeHandler(CEventImageChanged::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowLineColor,
            &CControlBase::ShowForeColor, &CControlBase::ShowBackColor, &CControlBase::ShowFontSize,
            &CControlBase::ShowFontName, &CControlBase::ShowBold, &CControlBase::ShowItalic,
            &CControlBase::ShowUnderline, &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this, {&CControlBase::ShowCOMPort, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr}, 1);
  CControlBase::BindAttributes();
}

// The picture progress bar's reset: stations, range and the current value of new bars.
void CControlSliderBarPic::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  RefreshDataFlags();
  SetIntOf(m_pMin, 0);
  SetIntOf(m_pMax, 100);
  // Ratio does not read this value; outside simulation it uses fixed steps chosen by the item.
  SetIntOf(m_pCurrentVal, 65);
}

int CControlSliderBarPic::GetMode() { return IntOf(m_pMode); }
int CControlSliderBarPic::GetMax() { return IntOf(m_pMax); }
int CControlSliderBarPic::GetMin() { return IntOf(m_pMin); }
void CControlSliderBarPic::SetBackImageData(const BYTE* data, UINT size) { SetBytesOf(m_pBackImageData, data, size); }
void CControlSliderBarPic::SetForeImageData(const BYTE* data, UINT size) { SetBytesOf(m_pForeImageData, data, size); }
void CControlSliderBarPic::SetPointerImageData(const BYTE* data, UINT size) {
  SetBytesOf(m_pPointerImageData, data, size);
}

double CControlSliderBarPic::Ratio() {
  const int state = GetCurrentItem();
  // Item 0 is the empty bar, item 1 the full one and item 2 the pointer at half way. Anything
  // else, such as -1 for the whole control, draws at 0.6.
  const double ratio = state == 0 ? 0.0 : state == 1 ? 1.0 : state == 2 ? 0.5 : 0.6;
  return IsSimulationRunning() ? progress_bar::RuntimeRatio(this, GetMin(), GetMax(), ratio) : ratio;
}

bool CControlSliderBarPic::FittedPointerSize(int& width, int& height) {
  const bool vertical = GetMode() != 0;
  int nw = 0, nh = 0;
  if (PictureSizeOf(m_pPointerImageData, nw, nh)) {
    width = nw;
    height = nh;
    // Only the bar's thickness limits a custom picture, and the other side follows in proportion.
    // On a vertical bar 30 wide, a 60 by 40 picture becomes 30 by 20, while one 20 wide keeps its
    // size. The test for a positive side also guards the division.
    if (vertical && GetWidth() < nw && nw > 0) {
      width = GetWidth();
      height = Round(static_cast<double>(nh) * GetWidth() / nw);
    } else if (!vertical && GetHeight() < nh && nh > 0) {
      height = GetHeight();
      width = Round(static_cast<double>(nw) * GetHeight() / nh);
    }
    return true;
  }
  // Custom bytes whose size cannot be read do not fall back to the skin: the pointer counts as
  // missing and its size is zero.
  if (BytesLengthOf(m_pPointerImageData) > 0 ||
      !progress_bar::BarPictureSize(nullptr, kPointerSkin[vertical], nw, nh)) {
    width = height = 0;
    return false;
  }
  width = nw;
  height = nh;
  // Unlike a custom picture, the skin is also enlarged. On a vertical bar 40 wide, a skin picture
  // of 20 by 10 would become 40 by 20.
  if (vertical && nw > 0) {
    width = GetWidth();
    height = Round(static_cast<double>(nh) * GetWidth() / nw);
  } else if (!vertical && nh > 0) {
    height = GetHeight();
    width = Round(static_cast<double>(nw) * GetHeight() / nh);
  }
  return true;
}

RECT CControlSliderBarPic::PointerRect(const RECT& bar, double ratio, int width, int height) {
  int x = 0, y = 0;
  if (GetMode() != 0) {
    // A vertical bar counts from the bottom, hence 1 - ratio. With top 0, bottom 200, ratio 0.25
    // and a pointer 20 high, the centre is at 150 and the top at 140.
    y = bar.top + Round((bar.bottom - bar.top) * (1 - ratio)) - height / 2;
    x = bar.left + (bar.right - bar.left - width) / 2;
  } else {
    // The pointer's centre, not its edge, marks the value, so at ratio 0 or 1 half of it reaches
    // past the end of the bar. On a bar from 0 to 200, a pointer 20 wide starts at 110 for ratio
    // 0.6 and at -10 for ratio 0.
    x = bar.left + Round((bar.right - bar.left) * ratio) - width / 2;
    y = bar.top + (bar.bottom - bar.top - height) / 2;
  }
  return RECT{x, y, x + width, y + height};
}

void CControlSliderBarPic::GetPointerSize(WORD& width, WORD& height) {
  int w = 0, h = 0;
  // The result can be ignored because a failure sets both sizes to zero.
  FittedPointerSize(w, h);
  // The ratio moves the rectangle without resizing it, so 0.5 has no effect on the size returned.
  const RECT rect = PointerRect(RECT{0, 0, GetWidth(), GetHeight()}, 0.5, w, h);
  width = static_cast<WORD>(rect.right - rect.left);
  height = static_cast<WORD>(rect.bottom - rect.top);
}

int CControlSliderBarPic::GetAreaRect(int item, CRect& out) {
  if (item == kPointerState) {
    WORD width = 0, height = 0;
    GetPointerSize(width, height);
    out = CRect(0, 0, width, height);
    return height;
  }
  out = CRect(0, 0, GetWidth(), GetHeight());
  return GetHeight();
}

int CControlSliderBarPic::GetBackImageSize(int& width, int& height) {
  progress_bar::BarPictureSize(m_pBackImageData, kBackSkin[GetMode() != 0], width, height);
  return 1;
}

void CControlSliderBarPic::FitToPicture() {
  int width = 0, height = 0;
  // GetBackImageSize returns 1 in every case, so the tests for positive sizes are what prevent
  // fitting to an empty picture.
  if (GetBackImageSize(width, height) && width > 0 && height > 0) FitIntoScreen(width, height);
}

void CControlSliderBarPic::DrawPointer(COM_GUI_EX::CGUIEXDC* surface, const RECT& bar, double ratio) {
  const int state = GetCurrentItem();
  if (state != -1 && state != kPointerState) return;
  int width = 0, height = 0;
  // Scaling can round a side down to nothing: a 1000 by 1 picture narrowed to 20 gets a height of
  // 0.02, which becomes 0.
  if (!FittedPointerSize(width, height) || width <= 0 || height <= 0) return;
  const RECT rect = PointerRect(bar, ratio, width, height);
  progress_bar::DrawBarPicture(surface, m_pPointerImageData, kPointerSkin[GetMode() != 0], rect.left, rect.top, width,
                               height);
  if (state == kPointerState) {
    CDC* dc = surface->GetDC();
    // The block copied has the size GetAreaRect reports for this item, so the two must go on using
    // FittedPointerSize. It includes whatever part of the bar was drawn behind the pointer.
    if (dc) dc->BitBlt(0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
  }
}

void CControlSliderBarPic::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const double ratio = Ratio();
  const bool vertical = GetMode() != 0;
  const RECT bar{x, y, x + GetWidth(), y + GetHeight()};
  progress_bar::DrawBarPicture(surface, m_pBackImageData, kBackSkin[vertical], bar.left, bar.top, GetWidth(),
                               GetHeight());
  if (ratio > kVisibleRatio) {
    RECT into = bar;
    // A vertical bar fills upwards and a horizontal one to the right. At a height of 200 and ratio
    // 0.6, the revealed part starts 120 pixels above the bottom. The max and min keep it inside
    // the bar if the ratio exceeds 1.
    if (vertical) into.top = std::max(bar.top, bar.bottom - Round(GetHeight() * ratio));
    else into.right = std::min(bar.right, x + Round(GetWidth() * ratio));
    progress_bar::DrawRevealedPicture(surface, m_pForeImageData, kForeSkin[vertical], into, ratio, vertical);
  }
  // Comes last so that the pointer lies over both pictures, and so that the copy made for item 2
  // finds the finished bar behind it.
  DrawPointer(surface, bar, ratio);
}
