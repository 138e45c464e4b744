/*
 * Draws a round gauge and turns live words into the pointer's place and the limit colour. Binding
 * looks the attributes up by name and adds the display choice and the limit attributes where they
 * are lacking, so it has to run before the getters mean anything. DrawDesign fits the dial into
 * the largest centred square, paints the background, draws ticks and labels over 270 degrees, and
 * adds the pointer only for item state -1. During a simulation the live value is decoded by
 * DialValueOf, then either placed between Min and Max or compared with the two limits. The
 * pointer's length is cached in m_nDialRadius, with -1 meaning not yet worked out.
 */
#include "controls/ControlPanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/ControlParts.h"
#include "foundation/gui/GUIEXDC.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DisplayAttributes.h"
#include "project/LayoutAttributes.h"
#include "project/events/EventPanelChanged.h"
#include "project/events/EventPanelUseLimitedColor.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/ProgressBarLMStatusDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kPanelDisplayName = 7511;
constexpr UINT kPanelVarTypeName = 7425;
constexpr UINT kPanelMaxName = 7422;
constexpr UINT kPanelMinName = 7421;
constexpr UINT kPanelUpperLimitName = 7984;
constexpr UINT kPanelUpLimitColorName = 7985;
constexpr UINT kPanelDownLimitName = 7986;
constexpr UINT kPanelDnLimitColorName = 7987;
constexpr UINT kTransparentName = 7340;
constexpr UINT kDetailName = 7980;
constexpr UINT kLabelName = 7981;
constexpr UINT kMainScaleName = 7982;
constexpr UINT kUseLimitedColorName = 7983;
// A COLORREF holds red in its lowest byte, so this is a red of 204 and the next one a light grey.
constexpr COLORREF kUpLimitColor = 0x000000CC;
constexpr COLORREF kDnLimitColor = 0x00CCCCCC;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMinorStep = 0.09424777960769377;  // 5.4 degrees
constexpr double kEmptyRange = 0.0001;
constexpr double kEditorPointer = 0.65;

// The panel's own "Transparent" shares its text with the base's: it is the one that is not
// the base's slot.
CAttributeBase* FindOwnTransparent(CControlBase* control) {
  CAttrList* display = control->GetDisplayAttributes();
  if (!display) return nullptr;
  // Both attributes answer to the same name, so only the comparison with the bound slot tells them
  // apart. Null comes back when the panel has none of its own.
  CAttributeBase* base = display->GetBound(CDisplayAttributes::kTransparent);
  for (CAttrList::Node* node = display->GetHeadNode(); node; node = node->pNext)
    if (node->pItem != base && node->pItem->IsNamed(kTransparentName)) return node->pItem;
  return nullptr;
}

}  // namespace

double DialValueOf(const std::vector<WORD>& words, int varType) {
  // Words that did not arrive count as 0, so a short or empty vector decodes without reading past
  // its end.
  const DWORD low = words.empty() ? 0 : words[0];
  const DWORD high = words.size() > 1 ? words[1] : 0;
  switch (varType) {
    case 0:
    case 2: return static_cast<double>(low);
    // The cast to short brings the sign back: the word 0xFFFF gives -1 here and 65535 for types 0
    // and 2.
    case 1: return static_cast<double>(static_cast<short>(low));
    case 3:
    // Word 0 is the low half. The words 0xFFFE and 0xFFFF join to 0xFFFFFFFE, which the cast to
    // int turns into -2.
    case 4: return static_cast<double>(static_cast<int>(low | high << 16));
    case 5: {
      const DWORD bits = low | high << 16;
      float value = 0;
      // The bits are copied, not converted: the words 0x0000 and 0x3FC0 join to 0x3FC00000, which
      // is 1.5 as a single float.
      std::memcpy(&value, &bits, sizeof value);
      return static_cast<double>(value);
    }
    default: return 0;
  }
}

CControlPanel::CControlPanel(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlPanel::ResetDefaults();
}

int CControlPanel::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlPanel::CreateAttributeGroups() {
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kPanelDisplayName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kPanelVarTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kPanelMaxName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kPanelMinName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kPanelUpperLimitName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kPanelDownLimitName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kPanelUpLimitColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kPanelDnLimitColorName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kTransparentName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kMainScaleName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kDetailName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kLabelName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kUseLimitedColorName);
}

// Panels saved before the limit colours existed gain them with their first values.
void CControlPanel::BindAttributes() {
  // Bound first because the limit colours below are inserted before it when they are missing.
  m_pTransparent = FindOwnTransparent(this);
  m_pDisplay = FindNamed(GetCustomAttributes(), {kPanelDisplayName});
  if (!m_pDisplay) m_pDisplay = Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kPanelDisplayName);
  m_pVarType = FindNamed(GetDataAttributes(), {kPanelVarTypeName});
  m_pMax = FindNamed(GetDataAttributes(), {kPanelMaxName});
  m_pMin = FindNamed(GetDataAttributes(), {kPanelMinName});
  m_pUpperLimit = FindNamed(GetDataAttributes(), {kPanelUpperLimitName});
  if (!m_pUpperLimit) {
    m_pUpperLimit = Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kPanelUpperLimitName);
    // The same 80, and 20 for the lower limit below, as ResetDefaults writes, so an added limit
    // behaves like that of a new panel.
    if (m_pUpperLimit) m_pUpperLimit->SetDouble(80);
  }
  m_pDownLimit = FindNamed(GetDataAttributes(), {kPanelDownLimitName});
  if (!m_pDownLimit) {
    m_pDownLimit = Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kPanelDownLimitName);
    if (m_pDownLimit) m_pDownLimit->SetDouble(20);
  }
  m_pUpLimitColor = FindNamed(GetDisplayAttributes(), {kPanelUpLimitColorName});
  if (!m_pUpLimitColor) {
    // The upper colour goes in before "Transparent" and the lower one after it in turn, which
    // gives the order upper colour, lower colour, transparent that CreateAttributeGroups makes.
    m_pUpLimitColor = InsertBefore(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kPanelUpLimitColorName, m_pTransparent);
    SetIntOf(m_pUpLimitColor, kUpLimitColor);
  }
  m_pDnLimitColor = FindNamed(GetDisplayAttributes(), {kPanelDnLimitColorName});
  if (!m_pDnLimitColor) {
    m_pDnLimitColor = InsertBefore(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kPanelDnLimitColorName, m_pTransparent);
    SetIntOf(m_pDnLimitColor, static_cast<int>(kDnLimitColor));
  }
  m_pMainScale = FindNamed(GetDisplayAttributes(), {kMainScaleName});
  m_pDetail = FindNamed(GetDisplayAttributes(), {kDetailName});
  m_pLabel = FindNamed(GetDisplayAttributes(), {kLabelName});
  m_pUseLimitedColor = FindNamed(GetDisplayAttributes(), {kUseLimitedColorName});
  if (!m_pUseLimitedColor)
    m_pUseLimitedColor = Append(GetDisplayAttributes(), this, CAttributeBase::kTypeBool, kUseLimitedColorName);
  if (m_pDisplay) m_pDisplay->SetFiller(CProgressBarLMStatusDspF::GetInstance());
  if (m_pVarType) m_pVarType->SetFiller(CNumberVarTypeDspF::GetInstance());
  if (m_pUseLimitedColor) m_pUseLimitedColor->SetPostChangeHandler(CEventPanelUseLimitedColor::GetInstance());
  RunPostChangeHandler(m_pUseLimitedColor);
  // The cached pointer length depends on width and height, so changes to these two sizes get a
  // handler of the panel's own.
  if (CAttrList* layout = GetLayoutAttributes()) {
    for (int slot : {CLayoutAttributes::kWidth, CLayoutAttributes::kHeight})
      if (CAttributeBase* size = layout->GetBound(slot)) size->SetPostChangeHandler(CEventPanelChanged::GetInstance());
  }
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowBold,
            &CControlBase::ShowItalic, &CControlBase::ShowUnderline, &CControlBase::ShowForeColor,
            &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle,
            &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this, {&CControlBase::ShowCOMPort, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr}, 1);
  CControlBase::BindAttributes();
  // The limit handler finds "Transparent" by its text, which the base's shares: the panel's
  // own follows the option here.
  ShowTransparent(!IsUseLimitedBackcolor());
  // A cached length may belong to an earlier size, so binding discards it and the next
  // GetDialRadius works it out anew.
  m_nDialRadius = -1;
}

void CControlPanel::ResetDefaults() {
  // The base goes first, so that the colours and values the panel sets below are the ones that
  // remain.
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  RefreshDataFlags();
  SetBackColor(0x00FFFFFF);
  // This is the inherited setter and works on the base's setting. The panel's own m_pTransparent,
  // which DrawDesign reads, is not written in this method.
  SetTransparent(1);
  SetTransparentColor(0x00FF00FF);
  SetIntOf(m_pVarType, 1);
  if (m_pMin) m_pMin->SetDouble(0);
  if (m_pMax) m_pMax->SetDouble(100);
  for (CAttributeBase* shown : {m_pMainScale, m_pDetail, m_pLabel}) SetBoolOf(shown, 1);
  if (m_pUpperLimit) m_pUpperLimit->SetDouble(80);
  SetIntOf(m_pUpLimitColor, kUpLimitColor);
  if (m_pDownLimit) m_pDownLimit->SetDouble(20);
  SetIntOf(m_pDnLimitColor, static_cast<int>(kDnLimitColor));
}

int CControlPanel::GetVarType() { return IntOf(m_pVarType); }
double CControlPanel::GetMax() { return DoubleOf(m_pMax); }
double CControlPanel::GetMin() { return DoubleOf(m_pMin); }
double CControlPanel::GetUpperLimit() { return DoubleOf(m_pUpperLimit); }
double CControlPanel::GetDownLimit() { return DoubleOf(m_pDownLimit); }
// Besides the background, this option decides the number of item states: three looks with it, one
// without.
int CControlPanel::IsUseLimitedBackcolor() { return IntOf(m_pUseLimitedColor); }
// Acts on the panel's own attribute and not on the base's slot that carries the same text.
void CControlPanel::ShowTransparent(int shown) { ShowOf(m_pTransparent, shown); }
void CControlPanel::ShowUpperLimit(int shown) { ShowOf(m_pUpperLimit, shown); }
void CControlPanel::ShowUpLimitColor(int shown) { ShowOf(m_pUpLimitColor, shown); }
void CControlPanel::ShowDownLimit(int shown) { ShowOf(m_pDownLimit, shown); }
void CControlPanel::ShowDnLimitColor(int shown) { ShowOf(m_pDnLimitColor, shown); }
void CControlPanel::ShowDisplay(int shown) { ShowOf(m_pDisplay, shown); }

int CControlPanel::GetDialRadius(int reset) {
  if (reset) m_nDialRadius = -1;
  if (m_nDialRadius < 0) {
    const int half = std::min(GetWidth(), GetHeight()) / 2;
    // The two formulas meet at a half side of 100, where both give 80, so the length does not jump
    // while the panel is resized: 99 gives 79 and 100 gives 80. A small dial keeps a proportional
    // margin, for example 48 for a half side of 60.
    m_nDialRadius = half < 100 ? half * 4 / 5 : half - 20;
  }
  return m_nDialRadius;
}

double CControlPanel::LiveValue() {
  std::vector<WORD> words;
  GetRuntimeData(0, words);
  // With no runtime words the value decodes to 0, so callers cannot tell missing data from a real
  // 0.
  return DialValueOf(words, GetVarType());
}

bool CControlPanel::GetLiveRatio(double& ratio) {
  const double range = GetMax() - GetMin();
  // Also covers a Max below Min. The division is avoided and the caller's ratio stays as it was,
  // which DrawDesign counts on.
  if (range <= kEmptyRange) return false;
  // A value outside the scale stops at its end: with 0 to 100, a value of 130 gives 1 and -5 gives
  // 0.
  ratio = std::clamp((LiveValue() - GetMin()) / range, 0.0, 1.0);
  return true;
}

int CControlPanel::GetLimitStatus() {
  const double value = LiveValue();
  // The upper limit is tested first and wins where the limits overlap: with upper 30 and lower 60,
  // a value of 40 gives 1. With 80 and 20, the values 80 and 20 themselves already count as
  // reached.
  if (value >= GetUpperLimit()) return 1;
  if (value <= GetDownLimit()) return 2;
  return 0;
}

CString CControlPanel::ScaleLabelText(double min, double max, int i) {
  CString label;
  // Multiplying before dividing keeps round steps round, so 0 to 100 gives "30" at tick 3 and 0 to
  // 1 gives "0.3". The format shows six significant digits and turns to an exponent from a million
  // on, as in "1e+06".
  label.Format("%g", min + i * (max - min) / 10);
  return label;
}

double CControlPanel::ScaleLabelShrink(int widestLabel, double innerRadius) {
  // Neighbouring main ticks are 27 degrees apart.
  const double between = 2 * std::max(innerRadius, 0.0) * std::sin(3 * kPi / 40);
  if (widestLabel <= 0 || widestLabel <= between) return 1.0;
  // The floor of 0.1 keeps the font size above zero when there is no room at all.
  return std::max(between / widestLabel, 0.1);
}

RECT CControlPanel::ScaleLabelBox(double x, double y, int position, int& align, double scale) {
  struct tagPlace {
    int offset;  // to the box's left edge, or its right edge when right-aligned
    int align;
    int rise;
  };
  // Indexed by main tick, from 0 at the lower left over 5 at the top to 10 at the lower right.
  // Labels on the left half start beside their tick, the top one is centred over it, and those on
  // the right half end beside it.
  static constexpr tagPlace kPlaces[] = {{5, 1, 22}, {5, 1, 15}, {3, 1, 12},  {3, 1, 7},   {-5, 1, 3}, {-50, 0, 2},
                                         {5, 2, 3},  {-1, 2, 7}, {-3, 2, 12}, {-3, 2, 15}, {-3, 2, 22}};
  // Set before the range test, so that the caller gets a defined alignment with the empty box too.
  align = 0;
  if (position < 0 || position > 10) return RECT{0, 0, 0, 0};
  const tagPlace& place = kPlaces[position];
  align = place.align;
  const int edge = static_cast<int>(x + place.offset * scale);
  const int top = static_cast<int>(y - place.rise * scale);
  // The box is scaled with its offsets, so that a centred label stays on its tick.
  const int width = static_cast<int>(100 * scale), height = static_cast<int>(30 * scale);
  // At scale 1 and x 100, position 5 gives a box from 50 to 150, centred on the tick. Position 6
  // is right-aligned with its right edge at 105, so it runs from 5 to 105.
  const int left = place.align == 2 ? edge - width : edge;
  return RECT{left, top, left + width, top + height};
}

void CControlPanel::DrawScaleLabel(COM_GUI_EX::CGUIEXDC* surface, LPCSTR text, double x, double y, int position,
                                   double scale) {
  int align = 0;
  // Only the box is scaled here. The caller must already have set the font reduced by the same
  // factor, as DrawDesign does.
  const RECT box = ScaleLabelBox(x, y, position, align, scale);
  surface->DrawText(text, &box, align, false);
}

void CControlPanel::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int width = GetWidth(), height = GetHeight();
  // The dial takes the largest centred square. A panel of 300 by 200 at (10, 20) gives a side of
  // 200 with its corner at (60, 20).
  const int side = std::min(width, height);
  const int x0 = height >= width ? x : x + (width - height) / 2;
  const int y0 = height >= width ? y + (height - width) / 2 : y;
  const double cx = x0 + side * 0.5, cy = y0 + side * 0.5;
  const int radius = side / 2 - 8;
  const int state = GetCurrentItem();
  const bool simulating = IsSimulationRunning() != 0;

  bool filled = true;
  COLORREF back = GetBackColor();
  if (IsUseLimitedBackcolor()) {
    // Outside a simulation a state of -1 uses the display choice from the grid, and another state
    // is itself the look. A simulation overrides both with the live limit status. A look that is
    // neither 1 nor 2 keeps the normal background.
    int look = state == -1 ? IntOf(m_pDisplay) : state;
    if (simulating) look = GetLimitStatus();
    if (look == 1) back = static_cast<COLORREF>(IntOf(m_pUpLimitColor));
    else if (look == 2) back = static_cast<COLORREF>(IntOf(m_pDnLimitColor));
  } else {
    // The transparent option counts only while limit colours are off; with them on, the background
    // is filled in any case.
    filled = !IntOf(m_pTransparent);
  }
  const COLORREF line = GetLineColor();
  if (filled) surface->FillEllipse(x0 + 1, y0 + 1, side - 2, side - 2, back);
  surface->DrawEllipse(x0 + 1, y0 + 1, side - 2, side - 2, line);
  surface->FillEllipse(static_cast<int>(cx) - 5, static_cast<int>(cy) - 5, 10, 10, line);

  const CString face = CFontNameDspF::GetInstance()->GetFontName(GetFontNameIndex());
  const double points = CFontSizeDspF::IndexToPointSize(GetFontSizeIndex(), 1);
  // The full-size font has to be set before the measuring below, since the shrink factor is taken
  // from these widths.
  surface->SetFontF(face.GetString(), static_cast<float>(points), 0);
  surface->SetBrushColor(line);
  const double min = GetMin(), max = GetMax();
  int widest = 0;
  // With labels off nothing is measured, widest stays 0 and the factor comes out as 1.
  for (int i = 0; IntOf(m_pLabel) && i <= 10; ++i) {
    int labelWidth = 0, labelHeight = 0;
    surface->MeasureTextEx(ScaleLabelText(min, max, i).GetString(), &labelWidth, &labelHeight);
    widest = std::max(widest, labelWidth);
  }
  const double scale = ScaleLabelShrink(widest, radius - 10);
  if (scale < 1.0) surface->SetFontF(face.GetString(), static_cast<float>(points * scale), 0);
  for (int i = 0; i <= 10; ++i) {
    // Screen y grows downwards, so rising angles turn clockwise: tick 0 stands at 135 degrees at
    // the lower left, tick 5 at 270 at the top, and tick 10 at 405 at the lower right.
    const double angle = 3 * kPi / 4 + i * 3 * kPi / 20;
    auto at = [&](double r, double a, double& px, double& py) {
      px = std::cos(a) * r + cx;
      py = std::sin(a) * r + cy;
    };
    double ox = 0, oy = 0, ix = 0, iy = 0;
    at(radius, angle, ox, oy);
    at(radius - 10, angle, ix, iy);
    if (IntOf(m_pMainScale)) surface->DrawSmoothLineF(ox, oy, ix, iy, line, 3);
    if (IntOf(m_pLabel)) {
      DrawScaleLabel(surface, ScaleLabelText(min, max, i).GetString(), ix, iy, i, scale);
    }
    // Four minor ticks of 5.4 degrees split the 27 degrees to the next main tick into five parts.
    // The last main tick has no gap after it.
    if (i < 10 && IntOf(m_pDetail)) {
      for (int k = 1; k <= 4; ++k) {
        double mx = 0, my = 0, nx = 0, ny = 0;
        at(radius, angle + k * kMinorStep, mx, my);
        at(radius - 6, angle + k * kMinorStep, nx, ny);
        surface->DrawSmoothLineF(mx, my, nx, ny, line, 1);
      }
    }
  }
  // Item states other than -1 show the dial without a pointer.
  if (state != -1) return;
  double ratio = kEditorPointer;
  // The result can be ignored: on an empty range the ratio keeps the editor's 0.65.
  if (simulating) GetLiveRatio(ratio);
  // Uses the same 270 degrees from 135 as the ticks, so Min points at tick 0 and Max at tick 10.
  // The editor's 0.65 comes to 310.5 degrees, halfway between ticks 6 and 7.
  const double angle = (ratio * 270 + 135) * kPi / 180;
  // Kept apart from the tick radius: a side of 200 gives a pointer of 80, while the main ticks
  // reach inwards to 82.
  const int length = GetDialRadius(0);
  surface->DrawSmoothLineF(std::cos(angle) * length + cx, std::sin(angle) * length + cy, cx, cy, line, 2);
}
