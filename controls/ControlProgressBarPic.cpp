#include "controls/ControlProgressBarPic.h"

#include <algorithm>

#include "controls/BarAttributeNames.h"
#include "controls/ControlParts.h"
#include "controls/ProgressBarParts.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventImageChanged.h"

using namespace bar_names;
using namespace control_parts;

namespace {

// Skin pictures: horizontal background and foreground, then vertical.
constexpr int kBackSkin[] = {20, 22};
constexpr int kForeSkin[] = {19, 21};
constexpr double kVisibleRatio = 0.001;

int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

CControlProgressBarPic::CControlProgressBarPic(CScreenBase* owner, int make) : CControlProgressBarBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlProgressBarBase::ResetDefaults();
}

int CControlProgressBarPic::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

void CControlProgressBarPic::CreateAttributeGroups() {
  progress_bar::AppendRangeAttributes(this);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kBackImageDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kForeImageDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kForeImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kProgressDisplayName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kProgressDisplayColorName);
}

void CControlProgressBarPic::BindAttributes() {
  m_pMax = FromEnd(GetDataAttributes(), 1);
  m_pMin = FromEnd(GetDataAttributes(), 0);
  Rename(m_pMax, kMaxName);
  Rename(m_pMin, kMinName);
  m_pBackImageData = FindNamed(GetHideAttributes(), {kBackImageDataName});
  m_pForeImageData = FindNamed(GetHideAttributes(), {kForeImageDataName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kBackImageName});
  m_pForeImage = FindNamed(GetDisplayAttributes(), {kForeImageName});
  for (CAttributeBase* name : {m_pBackImage, m_pForeImage})
    if (name) name->SetPostChangeHandler(CEventImageChanged::GetInstance());
  CControlProgressBarBase::BindAttributes();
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
  const int right = x + width - 1, bottom = y + height - 1;
  progress_bar::DrawBarPicture(surface, m_pBackImageData, kBackSkin[vertical], x, y, width - 1, height - 1);
  if (ratio > kVisibleRatio) {
    RECT into;
    if (vertical) {
      const int fillTop = std::max(y, bottom - Round((height - 1) * ratio));
      into = RECT{x, fillTop, x + width - 1, bottom};
    } else {
      const int fillRight = std::min(right, x + Round((width - 1) * ratio));
      into = RECT{x, y, fillRight, y + height - 1};
    }
    progress_bar::DrawRevealedPicture(surface, m_pForeImageData, kForeSkin[vertical], into, ratio, vertical);
  }
  DrawProgressTextAt(surface, x, y, ratio);
}
