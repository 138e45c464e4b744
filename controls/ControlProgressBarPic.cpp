/*
 * Draws a progress bar from two pictures: the background over the full area, then the foreground
 * over the filled part, then the text on top. The mode picks horizontal or vertical, which decides
 * both the skin numbers and the edge the fill grows from. Picture bytes sit in hidden attributes,
 * while the picture names are display attributes whose changes go to a shared handler.
 */
#include "controls/ControlProgressBarPic.h"

#include <algorithm>

#include "controls/BarAttributeNames.h"
#include "controls/ControlParts.h"
#include "controls/ProgressBarParts.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"

using namespace control_parts;

namespace {

// Skin pictures: horizontal background and foreground, then vertical.
constexpr int kProgressBarPicBackSkin[] = {20, 22};
constexpr int kProgressBarPicForeSkin[] = {19, 21};
constexpr double kVisibleRatio = 0.001;

int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

CControlProgressBarPic::CControlProgressBarPic(CScreenBase* owner, int make) : CControlProgressBarBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  // This class has no defaults of its own, so the shared ones are called directly, once the
  // pointers they write through are bound.
  CControlProgressBarBase::ResetDefaults();
}

int CControlProgressBarPic::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlProgressBarPic::CreateAttributeGroups() {
  progress_bar::AppendRangeAttributes(this);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, bar_names::kBackImageDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, bar_names::kForeImageDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, bar_names::kBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, bar_names::kForeImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, bar_names::kProgressDisplayName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, bar_names::kProgressDisplayColorName);
}

void CControlProgressBarPic::BindAttributes() {
  // AppendRangeAttributes has to leave Max and Min as the last two data attributes, in that order.
  m_pMax = FromEnd(GetDataAttributes(), 1);
  m_pMin = FromEnd(GetDataAttributes(), 0);
  Rename(m_pMax, bar_names::kMaxName);
  Rename(m_pMin, bar_names::kMinName);
  m_pBackImageData = FindNamed(GetHideAttributes(), {bar_names::kBackImageDataName});
  m_pForeImageData = FindNamed(GetHideAttributes(), {bar_names::kForeImageDataName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {bar_names::kBackImageName});
  m_pForeImage = FindNamed(GetDisplayAttributes(), {bar_names::kForeImageName});
  for (CAttributeBase* name : {m_pBackImage, m_pForeImage})
    if (name) name->SetPostChangeHandler(CEventImageChanged::GetInstance());
  CControlProgressBarBase::BindAttributes();
  // The fill comes from pictures, so these colours are hidden. This follows the shared binding so
  // that its settings cannot undo it.
  SetShown(this, {&CControlBase::ShowLineColor, &CControlBase::ShowForeColor, &CControlBase::ShowBackColor}, 0);
}

int CControlProgressBarPic::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlProgressBarPic::SetBackImageData(const BYTE* data, UINT size) { SetBytesOf(m_pBackImageData, data, size); }
void CControlProgressBarPic::SetForeImageData(const BYTE* data, UINT size) { SetBytesOf(m_pForeImageData, data, size); }

void CControlProgressBarPic::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  double ratio = StateRatio();
  if (IsSimulationRunning()) ratio = progress_bar::RuntimeRatio(this, GetMin(), GetMax(), ratio);
  const bool vertical = GetMode() != 0;
  const int width = GetWidth(), height = GetHeight();
  // These are the last column and row inside the control, hence the - 1.
  const int right = x + width - 1, bottom = y + height - 1;
  progress_bar::DrawBarPicture(surface, m_pBackImageData, kProgressBarPicBackSkin[vertical], x, y, width - 1, height - 1);
  // At or below this ratio the foreground is skipped altogether.
  if (ratio > kVisibleRatio) {
    RECT into;
    if (vertical) {
      // The fill grows upwards from the bottom. With y at 0, a height of 101 and a ratio of 0.25,
      // it starts at 100 - 25 = 75. The max keeps a ratio above 1 from passing the top edge.
      const int fillTop = std::max(y, bottom - Round((height - 1) * ratio));
      into = RECT{x, fillTop, x + width - 1, bottom};
    } else {
      // Likewise to the right: a width of 201 at ratio 0.5 ends 100 pixels from x, and the min
      // holds it at the right edge.
      const int fillRight = std::min(right, x + Round((width - 1) * ratio));
      into = RECT{x, y, fillRight, y + height - 1};
    }
    progress_bar::DrawRevealedPicture(surface, m_pForeImageData, kProgressBarPicForeSkin[vertical], into, ratio, vertical);
  }
  DrawProgressTextAt(surface, x, y, ratio);
}
