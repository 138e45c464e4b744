/*
 * Draws a gauge made of two pictures, where a sector of the foreground over the background shows
 * the value, and renders the same growth as a series of frames for the device. GetSweep turns the
 * two angle attributes into a start and an end that both drawing paths share. DrawDesign takes its
 * ratio from the item state, the display choice or the live value, and writes the number on top
 * for state -1. RenderDialImage captures the frames as 16-bit pixels and passes them in order to a
 * shared encoder that stores differences. The pictures come from hidden byte attributes, each with
 * a skin number passed along.
 */
#include "controls/ControlPanelPic.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "controls/ControlPanel.h"
#include "controls/ControlParts.h"
#include "controls/ProgressBarParts.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExImageBitsDiffMG.h"
#include "foundation/gui/BasicColours.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXDCPie.h"
#include "foundation/gui/GUIEXImageData.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/ScreenBase.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventNumberCountChanged.h"
#include "project/events/EventNumberFloatCountPreChange.h"
#include "project/events/EventNumberFormatChanged.h"
#include "project/events/EventNumberVarTypeChanged.h"
#include "properties/NumberFloatCountDspF.h"
#include "properties/NumberIntCountDspF.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/ProgressBarLMStatusDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kDisplayName = 7511;
constexpr UINT kBackImageDataName = 7920;
constexpr UINT kForeImageDataName = 7921;
constexpr UINT kFormatName = 7420;
constexpr UINT kMaxCountName = 7429;
constexpr UINT kBackImageName = 7922;
constexpr UINT kForeImageName = 7923;
constexpr UINT kStartAngleName = 8090;
constexpr UINT kEndAngleName = 8091;
constexpr UINT kVarTypeName = 7425;
constexpr UINT kIntegerCountName = 7423;
constexpr UINT kFloatCountName = 7424;
constexpr UINT kMaxName = 7422;
constexpr UINT kMinName = 7421;
constexpr int kBackSkin = 36;
constexpr int kForeSkin = 37;
// The type that DialValueOf decodes as a single float. FormatValue treats the other types as whole
// numbers with an implied decimal point.
constexpr int kRealVarType = 5;
constexpr double kPieRatio = 0.1;
constexpr double kEmptyRange = 0.0001;
// More decimals than a double can show add nothing: a count from a damaged file stops here.
constexpr int kMostDecimals = 64;
using basic_colours::kWhite;

// Turns the angle by 90 degrees and brings it into 0 to 359. The second modulo is needed because %
// keeps the sign in C++: -100 becomes -10 and then 350, while 335 becomes 65.
int Degrees(int angle) { return ((angle + 90) % 360 + 360) % 360; }

// A copy of the picture at the frame's size on white, so that the hundred frames scale it
// once rather than twice each; null when there is none.
std::unique_ptr<COM_GUI_EX::CGUIEXImageData> FrameSized(COM_GUI_EX::CGUIEXImageData* picture, int width,
                                                        int height) {
  if (!picture || !picture->GetRecord()) return nullptr;
  const BYTE* record = picture->GetRecord();
  // The record begins with its total length, low byte first: the bytes 10 02 00 00 in hex mean
  // 528. The top byte is made unsigned before the shift, so that a value of 128 or more does not
  // shift into the sign of an int.
  const int total = static_cast<int>(record[0] | record[1] << 8 | record[2] << 16 | static_cast<UINT>(record[3]) << 24);
  auto copy = std::make_unique<COM_GUI_EX::CGUIEXImageData>(record, total);
  // The resize works on the copy, so the picture it was taken from keeps its own size. A picture
  // that already fits is not scaled.
  if (copy->GetWidth() != width || copy->GetHeight() != height) copy->Resize(width, height, 32);
  return copy->GetWidth() > 0 ? std::move(copy) : nullptr;
}

}  // namespace

CControlPanelPic::CControlPanelPic(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlPanelPic::ResetDefaults();
}

int CControlPanelPic::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlPanelPic::CreateAttributeGroups() {
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kDisplayName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kBackImageDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kForeImageDataName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeString, kFormatName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeInt, kMaxCountName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kForeImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kStartAngleName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeInt, kEndAngleName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kVarTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kIntegerCountName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kFloatCountName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kMaxName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeDouble, kMinName);
}

// Unlike the line gauge, this control adds no missing attributes here. A pointer whose name is not
// found stays null, which is why each one is tested before a handler is attached.
void CControlPanelPic::BindAttributes() {
  m_pDisplay = FindNamed(GetCustomAttributes(), {kDisplayName});
  m_pBackImageData = FindNamed(GetHideAttributes(), {kBackImageDataName});
  m_pForeImageData = FindNamed(GetHideAttributes(), {kForeImageDataName});
  m_pFormat = FindNamed(GetHideAttributes(), {kFormatName});
  m_pMaxCount = FindNamed(GetHideAttributes(), {kMaxCountName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kBackImageName});
  m_pForeImage = FindNamed(GetDisplayAttributes(), {kForeImageName});
  m_pStartAngle = FindNamed(GetDisplayAttributes(), {kStartAngleName});
  m_pEndAngle = FindNamed(GetDisplayAttributes(), {kEndAngleName});
  m_pVarType = FindNamed(GetDataAttributes(), {kVarTypeName});
  m_pIntegerCount = FindNamed(GetDataAttributes(), {kIntegerCountName});
  m_pFloatCount = FindNamed(GetDataAttributes(), {kFloatCountName});
  m_pMax = FindNamed(GetDataAttributes(), {kMaxName});
  m_pMin = FindNamed(GetDataAttributes(), {kMinName});
  if (m_pDisplay) m_pDisplay->SetFiller(CProgressBarLMStatusDspF::GetInstance());
  if (m_pFormat) m_pFormat->SetPostChangeHandler(CEventNumberFormatChanged::GetInstance());
  for (CAttributeBase* name : {m_pBackImage, m_pForeImage})
    if (name) name->SetPostChangeHandler(CEventImageChanged::GetInstance());
  if (m_pVarType) {
    m_pVarType->SetFiller(CNumberVarTypeDspF::GetInstance());
    m_pVarType->SetPostChangeHandler(CEventNumberVarTypeChanged::GetInstance());
  }
  if (m_pIntegerCount) {
    m_pIntegerCount->SetFiller(CNumberIntCountDspF::GetInstance());
    m_pIntegerCount->SetPostChangeHandler(CEventNumberCountChanged::GetInstance());
  }
  if (m_pFloatCount) {
    m_pFloatCount->SetFiller(CNumberFloatCountDspF::GetInstance());
    // The decimal count is the only attribute here with a handler that runs before the change; the
    // integer and decimal counts share the one that runs after it.
    m_pFloatCount->SetPreChangeHandler(CEventNumberFloatCountPreChange::GetInstance());
    m_pFloatCount->SetPostChangeHandler(CEventNumberCountChanged::GetInstance());
  }
  SetShown(this,
           {&CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowBold, &CControlBase::ShowItalic, &CControlBase::ShowUnderline,
            &CControlBase::ShowBackColor, &CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowForeColor, &CControlBase::ShowCOMPort, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr},
           1);
  CControlBase::BindAttributes();
}

void CControlPanelPic::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  RefreshDataFlags();
  SetIntOf(m_pVarType, 1);
  // The total of 5 matches the 5 integer and 0 decimal digits set below.
  SetIntOf(m_pMaxCount, 5);
  SetIntOf(m_pIntegerCount, 5);
  SetIntOf(m_pFloatCount, 0);
  if (m_pMin) m_pMin->SetDouble(0);
  if (m_pMax) m_pMax->SetDouble(100);
  // These two angles leave a gap of 50 degrees and give a sweep of 310.
  SetIntOf(m_pStartAngle, 25);
  SetIntOf(m_pEndAngle, 335);
}

int CControlPanelPic::GetVarType() { return IntOf(m_pVarType); }
double CControlPanelPic::GetMax() { return DoubleOf(m_pMax); }
double CControlPanelPic::GetMin() { return DoubleOf(m_pMin); }
int CControlPanelPic::GetIntegerCount() { return IntOf(m_pIntegerCount); }
void CControlPanelPic::SetIntegerCount(int count) { SetIntOf(m_pIntegerCount, count); }
int CControlPanelPic::GetFloatCount() { return IntOf(m_pFloatCount); }
void CControlPanelPic::SetFloatCount(int count) { SetIntOf(m_pFloatCount, count); }
void CControlPanelPic::EnableFloatCount(int enabled) {
  // The attribute stores the opposite sense, read-only, so the flag is inverted.
  if (m_pFloatCount) m_pFloatCount->SetReadOnly(enabled ? 0 : 1);
}
LPCSTR CControlPanelPic::GetFormat() { return TextOf(m_pFormat); }
void CControlPanelPic::SetFormat(LPCSTR format) { SetTextOf(m_pFormat, format); }
int CControlPanelPic::GetMaxCount() { return IntOf(m_pMaxCount); }
void CControlPanelPic::SetMaxCount(int count) { SetIntOf(m_pMaxCount, count); }
int CControlPanelPic::GetStartAngle() { return IntOf(m_pStartAngle); }
int CControlPanelPic::GetEndAngle() { return IntOf(m_pEndAngle); }
int CControlPanelPic::GetBackImageData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pBackImageData, buffer, length); }
void CControlPanelPic::SetBackImageData(const BYTE* data, UINT size) { SetBytesOf(m_pBackImageData, data, size); }
void CControlPanelPic::SetForeImageData(const BYTE* data, UINT size) { SetBytesOf(m_pForeImageData, data, size); }

// The precision is the count as it stands, so the text grows with it rather than into a
// buffer of fixed size.
void CControlPanelPic::FormatValue(double value, CString& text) {
  // The stored count itself is left as it is; only this use of it is limited, which also rules out
  // a negative precision.
  const int decimals = std::clamp(GetFloatCount(), 0, kMostDecimals);
  const int integers = GetIntegerCount();
  if (GetVarType() == kRealVarType) {
    // A value below the last shown place becomes a plain 0, so that -0.004 with two decimals
    // prints as "0.00" and not as "-0.00". It also means that 0.007 prints as "0.00" and is not
    // rounded up.
    if (std::fabs(value) < std::pow(10.0, -decimals)) value = 0;
  } else if (decimals > 0) {
    // Whole-number types carry their decimals implied: 1234 with two decimals prints as "12.34".
    value /= std::pow(10.0, decimals);
  }
  text.Format("%.*f", decimals, value);
  // Room for the digits, one place for the point and one for a minus sign. The sum is taken in 64
  // bits, so that a huge integer count from the attribute cannot overflow it.
  const long long longest = static_cast<long long>(decimals) + integers + 1 + (value < 0 ? 1 : 0);
  // A text that is too long loses its leading characters: with three integer and two decimal
  // digits, "12345.67" keeps its last six and becomes "345.67". A negative length skips the cut.
  if (longest >= 0 && text.GetLength() > longest) text = text.Right(static_cast<int>(longest));
}

void CControlPanelPic::GetSweep(double& start, double& end) {
  const int first = Degrees(GetStartAngle());
  int last = Degrees(GetEndAngle());
  // Keeps the end at or after the start, so that the difference is the sweep. The defaults 25 and
  // 335 turn into 115 and 65, the end becomes 425, and the sweep is 310. Angles with the same
  // direction, such as 0 and 360, give a sweep of 0.
  if (last < first) last += 360;
  start = first;
  end = last;
}

void CControlPanelPic::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const int state = GetCurrentItem();
  double start = 0, end = 0;
  GetSweep(start, end);
  double ratio = 0;
  // State 1 shows the full dial and state 0 the empty one. Other states follow the display choice:
  // 1 is full, 2 is empty, and anything else is half.
  if (state == 1) {
    ratio = 1;
  } else if (state != 0) {
    const int display = IntOf(m_pDisplay);
    ratio = display == 1 ? 1.0 : display == 2 ? 0.0 : 0.5;
    const double range = GetMax() - GetMin();
    std::vector<WORD> words;
    // An empty range would divide by zero, so in that case the ratio from the display choice stays
    // even during a simulation.
    if (IsSimulationRunning() && range > kEmptyRange) {
      GetRuntimeData(0, words);
      ratio = std::clamp((DialValueOf(words, GetVarType()) - GetMin()) / range, 0.0, 1.0);
    }
  }
  // Half of the default sweep of 310 gives 155 degrees.
  const double sweep = ratio > 0 && ratio <= 1 ? (end - start) * ratio : 0;
  const int width = GetWidth() - 1, height = GetHeight() - 1;
  const progress_bar::CBarPicture back(m_pBackImageData, kBackSkin);
  const progress_bar::CBarPicture fore(m_pForeImageData, kForeSkin);
  // Below a tenth no sector is drawn and the background alone is enough. From a tenth on both
  // pictures are needed, and without one of them neither is drawn.
  if (ratio < kPieRatio) {
    if (back.Get()) surface->DrawImage(back.Get(), x, y, width, height, false);
  } else if (back.Get() && fore.Get()) {
    surface->DrawImagePie(back.Get(), fore.Get(), start, sweep, x, y, width, height);
  }
  if (state != -1) return;
  // Outside a simulation the stored format text itself stands in for the number; during one,
  // FormatValue replaces it with the live value.
  CString text = GetFormat();
  if (IsSimulationRunning()) {
    std::vector<WORD> words;
    GetRuntimeData(0, words);
    FormatValue(DialValueOf(words, GetVarType()), text);
  }
  const RECT area{x, y + 1, x + GetWidth() - 1, y + GetHeight() - 1};
  progress_bar::DrawCellText(surface, this, area, text.GetString(), GetForeColor());
}

namespace {

// The sectors' marks on black: the outside sector opaque green, the inside one half-covering
// white over it. In 5-6-5, whichever colour comes high, a pixel the inside sector covers has
// red and blue; green is full where the outside sector covers it too, half where it does not.
using basic_colours::kBlack;
constexpr DWORD kOutsideMark = 0xFF00FF00u;
constexpr DWORD kInsideMark = 0x80FFFFFFu;
constexpr WORD kRedAndBlue = 0xF81F;
constexpr int kGreenShift = 5;
constexpr WORD kGreenBits = 63;
constexpr WORD kHalfGreen = 48;

// The values index both layers and covers in RenderDialImage, so their order must match the rows
// there, and kLayerCount has to stay last.
enum Layer { kNeither, kOutsideOnly, kInsideOnly, kBoth, kLayerCount };

// Reads back which sectors cover a pixel. The outside mark alone has no red or blue and full
// green, 63. The inside mark alone leaves all three at about half, so green is near 32. Both
// together give full green with some red and blue. The threshold of 48 lies between the two green
// levels.
Layer LayerOf(WORD mark) {
  const WORD green = (mark >> kGreenShift) & kGreenBits;
  if (!(mark & kRedAndBlue)) return green ? kOutsideOnly : kNeither;
  return green >= kHalfGreen ? kBoth : kInsideOnly;
}

}  // namespace

// Frame 0 is the background; frame i the sector grown by i + 1 steps, the last the whole
// foreground. Each frame goes to the difference block against the one before. The two
// pictures are drawn once, as the layers a pie takes its pixels from; each frame draws only
// its sectors' marks and picks each pixel from the layer its marks name.
void CControlPanelPic::RenderDialImage(BYTE** data, UINT* size) {
  // Without both output pointers nothing happens. Otherwise they are cleared first, so the early
  // returns below and a failed capture leave a null pointer and size 0.
  if (!data || !size) return;
  *data = nullptr;
  *size = 0;
  double start = 0, end = 0;
  GetSweep(start, end);
  // A default sweep of 310 over a hundred frames grows by 3.1 degrees a frame.
  const double step = (end - start) / kFrames;
  const int width = GetWidth() - 1, height = GetHeight() - 1;
  if (width <= 0 || height <= 0) return;
  CScreenBase* screen = GetOwnerScreen();
  CDeviceBase* device = screen ? screen->GetDevice() : nullptr;
  // The same flag goes to Begin and to each CompareFrame, so that the encoder's layout and the
  // frames agree. Without a device it is 0, as is the pixel order.
  const int swapped = device && device->IsVertical() ? 1 : 0;
  const int blueHigh = device ? static_cast<int>(device->GetPixelOrder()) : 0;
  const progress_bar::CBarPicture backPicture(m_pBackImageData, kBackSkin);
  const progress_bar::CBarPicture forePicture(m_pForeImageData, kForeSkin);
  const std::unique_ptr<COM_GUI_EX::CGUIEXImageData> back = FrameSized(backPicture.Get(), width, height);
  const std::unique_ptr<COM_GUI_EX::CGUIEXImageData> fore = FrameSized(forePicture.Get(), width, height);

  CDC reference;
  reference.Attach(GetDC(nullptr));
  {
    // The surface is built on the screen's device context, and the inner block makes sure it is
    // destroyed before that context is released at the end.
    COM_GUI_EX::CGUIEXDC surface(&reference, GetWidth(), GetHeight());
    CCompileExImageBitsDiffMG& frames = CCompileExImageBitsDiffMG::GetInstance();
    // The encoder is a single shared instance that collects data between Begin and TakeData, so
    // two renderings must not be interleaved.
    frames.Begin(width, height, swapped);
    const int count = width * height;
    const std::size_t pixels = static_cast<std::size_t>(count);
    // Two buffers are enough, since a frame is compared only with the one before it. They change
    // roles each round: frame 0 compares buffer 0 with buffer 1, and frame 1 compares buffer 1
    // with buffer 0.
    std::vector<WORD> buffers[2] = {std::vector<WORD>(pixels), std::vector<WORD>(pixels)};
    const int bytes = count * static_cast<int>(sizeof(WORD));
    if (surface.BeginPixelCapture(width, height, 0, blueHigh)) {
      // Sectors need both pictures. Without one of them the mark buffer stays empty and the frames
      // before the last are plain white.
      const bool pies = back.get() && fore.get();
      std::vector<WORD> layers[kLayerCount];
      std::vector<WORD> marks(pies ? pixels : 0);
      // Each row says whether the outside and the inside sector are painted, in the order of the
      // Layer values.
      const bool covers[kLayerCount][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
      for (int layer = 0; layer < kLayerCount; ++layer) {
        layers[layer].resize(pixels);
        surface.Clear(kWhite);
        if (pies && layer != kNeither)
          COM_GUI_EX::FillImagePieLayer(surface, back.get(), fore.get(), covers[layer][0], covers[layer][1], 0, 0, width, height);
        // The capture has to follow the drawing of its own layer, because the next round clears
        // the surface.
        surface.CapturePixels565(layers[layer].data(), bytes, 0, 0);
      }
      // The background goes into buffer 0 as the picture that frame 0 is compared with.
      surface.Clear(kWhite);
      if (back.get()) surface.DrawImage(back.get(), 0, 0, width, height, false);
      surface.CapturePixels565(buffers[0].data(), bytes, 0, 0);
      double sweep = 0;
      for (int i = 0; i < kFrames; ++i) {
        sweep += step;
        std::vector<WORD>& previous = buffers[i % 2];
        std::vector<WORD>& current = buffers[(i + 1) % 2];
        // The last frame takes the whole foreground and not a sector, so rounding gathered in the
        // added-up sweep does not affect it.
        if (i == kFrames - 1) {
          surface.Clear(kWhite);
          if (fore.get()) surface.DrawImage(fore.get(), 0, 0, width, height, false);
          surface.CapturePixels565(current.data(), bytes, 0, 0);
        } else if (pies) {
          // The marks have to be drawn on black, because LayerOf takes a pixel without red, blue
          // or green as covered by neither sector.
          surface.Clear(kBlack);
          COM_GUI_EX::FillPieSectorColours(surface, kOutsideMark, kInsideMark, start, sweep, 0, 0, width, height);
          surface.CapturePixels565(marks.data(), bytes, 0, 0);
          // A pixel keeps its place and only its source layer changes, so no picture is drawn
          // again for these frames.
          for (std::size_t at = 0; at < pixels; ++at) current[at] = layers[LayerOf(marks[at])][at];
        } else {
          current = layers[kNeither];
        }
        // The differences build on one another, so this must run once a round and in rising order,
        // after current is complete.
        frames.CompareFrame(i, previous.data(), current.data(), count, swapped);
      }
      surface.EndPixelCapture();
      // Fetched only after the last frame has been compared, and only if the capture could begin.
      frames.TakeData(data, size);
    }
  }
  // The context came from GetDC, so it has to go back through ReleaseDC. Detaching it first takes
  // it away from the CDC object, whose destructor would otherwise still hold it.
  ReleaseDC(nullptr, reference.Detach());
}
