/*
 * Colours a bar by comparing its value with a lower and an upper limit, in two ways. DrawDesign
 * paints it directly, from the running value in simulation or from a chosen example in the editor.
 * For numbered states, GetStateImageData produces a one-bit mask of the fill while
 * GetItemBackColor gives the matching colour; both take item 1 as level 0. Attributes are bound by
 * name and must be bound before the defaults are written.
 */
#include "controls/ControlProgressBarLimit.h"

#include <cstring>

#include "controls/BarAttributeNames.h"
#include "controls/ControlParts.h"
#include "controls/ProgressBarParts.h"
#include "foundation/gui/BasicColours.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DefaultAttributes.h"
#include "properties/ProgressBarLMStatusDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kUpperLimitName = 7507;
constexpr UINT kDownLimitName = 7508;
constexpr UINT kUpLimitColorName = 7509;
constexpr UINT kDnLimitColorName = 7510;
constexpr UINT kProgressBarLimitDisplayName = 7511;
using basic_colours::kWhite;
constexpr int kHighestLevel = 100;

// The mask clears the high byte that the inversion sets, leaving a plain RGB value: 0x00BC7200
// becomes 0x00438DFF.
COLORREF Complement(COLORREF colour) { return ~colour & 0x00FFFFFF; }

}  // namespace

CControlProgressBarLimit::CControlProgressBarLimit(CScreenBase* owner, int make) : CControlProgressBarBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlProgressBarLimit::ResetDefaults();
}

void CControlProgressBarLimit::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeInt, bar_names::kReservedName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, bar_names::kMaxName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, bar_names::kMinName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kUpperLimitName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kDownLimitName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeInt, bar_names::kCurrentValName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kUpLimitColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kDnLimitColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, bar_names::kModeName);
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kProgressBarLimitDisplayName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, bar_names::kProgressDisplayName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, bar_names::kProgressDisplayColorName);
}

void CControlProgressBarLimit::BindAttributes() {
  m_pMax = FindNamed(GetDataAttributes(), {bar_names::kMaxName});
  m_pMin = FindNamed(GetDataAttributes(), {bar_names::kMinName});
  m_pUpperLimit = FindNamed(GetDataAttributes(), {kUpperLimitName});
  m_pDownLimit = FindNamed(GetDataAttributes(), {kDownLimitName});
  m_pUpLimitColor = FindNamed(GetDisplayAttributes(), {kUpLimitColorName});
  m_pDnLimitColor = FindNamed(GetDisplayAttributes(), {kDnLimitColorName});
  m_pDisplay = FindNamed(GetCustomAttributes(), {kProgressBarLimitDisplayName});
  // The range is closed to editing; its defaults of 0 and 100 match the levels 0 to kHighestLevel
  // that the item methods work with.
  if (m_pMax) m_pMax->SetReadOnly(1);
  if (m_pMin) m_pMin->SetReadOnly(1);
  if (m_pDisplay) m_pDisplay->SetFiller(CProgressBarLMStatusDspF::GetInstance());
  CControlProgressBarBase::BindAttributes();
}

void CControlProgressBarLimit::ResetDefaults() {
  // The shared defaults run first, so the colours and limits below have the last word.
  CControlProgressBarBase::ResetDefaults();
  SetLineColor(kWhite);
  SetForeColor(0x00BC7200);
  SetBackColor(kWhite);
  SetIntOf(m_pUpLimitColor, 0x00241DEE);
  SetIntOf(m_pDnLimitColor, 0x00999999);
  SetIntOf(m_pUpperLimit, 80);
  SetIntOf(m_pDownLimit, 20);
}

int CControlProgressBarLimit::GetUpperLimit() { return IntOf(m_pUpperLimit); }
int CControlProgressBarLimit::GetDownLimit() { return IntOf(m_pDownLimit); }
COLORREF CControlProgressBarLimit::GetUpLimitColor() { return static_cast<COLORREF>(IntOf(m_pUpLimitColor)); }
COLORREF CControlProgressBarLimit::GetDnLimitColor() { return static_cast<COLORREF>(IntOf(m_pDnLimitColor)); }

int CControlProgressBarLimit::GetLimitStatus() {
  const int value = progress_bar::RuntimeValue(this);
  // The lower limit is tested first and wins if a value meets both. With limits of 20 and 80, a
  // value of 20 gives 2, 80 gives 1 and 50 gives 0.
  if (value <= GetDownLimit()) return 2;
  if (value >= GetUpperLimit()) return 1;
  return 0;
}

int CControlProgressBarLimit::GetImageQuality(int item, int& quality) {
  // With progress text switched on there are no level images, in line with GetItemCount giving 0.
  // Here 0 reports success, for items 1 to 101, and 1 reports none.
  if (GetProgressDisplay() != 0) return 1;
  quality = CDefaultAttributes::GetInstance().GetImageQuality();
  return item >= 1 && item <= kHighestLevel + 1 ? 0 : 1;
}

COLORREF CControlProgressBarLimit::GetItemBackColor(int item) {
  // Items 0 and 102 fall outside the levels and take the plain back colour. With the default
  // limits, item 21 is level 20 and takes the lower colour's complement, item 51 the fore colour's
  // and item 81 the upper colour's.
  const int level = item - 1;
  if (level < 0 || level > kHighestLevel) return GetBackColor();
  if (level <= GetDownLimit()) return m_pDnLimitColor ? Complement(GetDnLimitColor()) : kWhite;
  if (level < GetUpperLimit()) return Complement(GetForeColor());
  return m_pUpLimitColor ? Complement(GetUpLimitColor()) : kWhite;
}

// A "Max" of 0 or below (possible in a loaded file) gives level 0 for every state rather
// than a division by it.
void CControlProgressBarLimit::GetStateImageData(int item, BYTE*& data, UINT& size) {
  // The outputs are cleared first, so a control too small for a mask returns null and 0.
  data = nullptr;
  size = 0;
  const int width = GetWidth(), height = GetHeight();
  if (width < 2 || height < 2) return;
  const long long max = GetMax();
  const long long level = max > 0 && item >= 1 && item <= max + 1 ? item - 1 : 0;
  // The long long level widens the product before the division. At width 101, max 100 and item 51
  // the level is 50, and 101 * 50 / 100 gives 50 columns.
  const long long filledColumns = max > 0 ? width * level / max : 0;
  const long long filledRows = max > 0 ? level * height / max : 0;
  const int columns = width - 1, rows = height - 1;
  // Rounded up to whole bytes: 100 columns need 13.
  const int rowBytes = (columns + 7) / 8;
  size = static_cast<UINT>(rows * rowBytes);
  // The caller receives this array and must release it with delete[]; no pointer to it is kept
  // here.
  data = new BYTE[size];
  std::memset(data, 0, size);
  const bool vertical = GetMode() != 0;
  // Both loops leave out the outermost pixels, so the mask's border stays clear at every level.
  for (int m = 1; m < rows - 1; ++m) {
    for (int k = 1; k < columns - 1; ++k) {
      // A vertical bar fills from the bottom. At height 101 and level 50 the rows above 50 are
      // set, up to the border.
      const bool filled = vertical ? m > (height - 1) - filledRows : k <= filledColumns;
      // The leftmost pixel of a byte is its top bit: column 10 sets 0x20 in byte 1.
      if (filled) data[m * rowBytes + k / 8] |= static_cast<BYTE>(0x80 >> (k % 8));
    }
  }
}

void CControlProgressBarLimit::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int state = GetCurrentItem();
  // Held as a double so that the limit ratios below are not cut to whole numbers.
  const double max = GetMax();
  double ratio = 0;
  COLORREF fill = GetForeColor();
  if (state == -1 && IsSimulationRunning()) {
    const int status = GetLimitStatus();
    ratio = progress_bar::RuntimeRatio(this, GetMin(), GetMax(), 0);
    if (status == 1) fill = GetUpLimitColor();
    if (status == 2) fill = GetDnLimitColor();
  } else if (state == -1 && max > 0) {
    // In the editor the display choice previews one case: 1 fills up to the upper limit in its
    // colour, 2 up to the lower limit in its colour.
    const int display = IntOf(m_pDisplay);
    if (display == 1) {
      ratio = GetUpperLimit() / max;
      fill = GetUpLimitColor();
    } else if (display == 2) {
      ratio = GetDownLimit() / max;
      fill = GetDnLimitColor();
    } else if (GetDownLimit() < max * 0.5 && max * 0.5 < GetUpperLimit()) {
      ratio = 0.5;
    } else {
      // Half of the range does not lie between the limits here, so the bar stops midway between
      // them and keeps the normal colour. Limits of 60 and 80 with a max of 100 give 140 / 200, or
      // 0.7.
      ratio = (GetUpperLimit() + static_cast<double>(GetDownLimit())) / (2 * max);
    }
  }
  // For state 0 and above neither branch ran, so the ratio is still 0; a level's fill is delivered
  // by GetStateImageData.
  progress_bar::DrawBar(surface, this, x, y, ratio, GetMode() != 0, state == -1 || state == 0, fill);
  DrawProgressTextAt(surface, x, y, ratio);
}
