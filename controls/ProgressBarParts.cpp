/*
 * Turns a register value into a ratio, and a ratio into text, a filled rectangle or a part of a
 * picture. The drawing functions take the ratio as an argument and do not read the register, so a
 * preset and a live value are drawn the same way. Each picture function builds a CBarPicture for
 * the length of its call and does nothing, or reports a size of 0, when that holds no image.
 */
#include "controls/ProgressBarParts.h"

#include <cmath>
#include <memory>
#include <vector>

#include "controls/BarAttributeNames.h"
#include "controls/ControlParts.h"
#include "controls/ShapeDrawing.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXImageData.h"
#include "foundation/gui/PictureManagement.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "properties/FontNameDspF.h"
#include "properties/FontSizeDspF.h"

namespace progress_bar {

namespace {

// The limits are whole numbers, so this catches equal and reversed limits, while a range of 1
// still passes.
constexpr double kEmptyRange = 0.0001;

int Round(double value) { return static_cast<int>(value + 0.5); }

}  // namespace

// m_image is what callers see. It points either at the image held by m_own or at a skin picture
// that belongs to the picture manager and is not freed here.
CBarPicture::CBarPicture(CAttributeBase* bytes, int skin) {
  const int length = control_parts::BytesLengthOf(bytes);
  if (length > 0) {
    // m_bytes is declared before m_own, so the buffer is destroyed after the image built from it.
    m_bytes.resize(static_cast<std::size_t>(length));
    UINT copied = static_cast<UINT>(length);
    bytes->GetBytes(m_bytes.data(), copied);
    m_own = std::make_unique<COM_GUI_EX::CGUIEXImageData>(m_bytes.data(), static_cast<int>(copied));
    m_image = m_own.get();
  } else {
    m_image = CPictureManagement::GetInstance()->GetImage(skin);
  }
  // A picture without area counts as none, so users of Get may rely on positive sizes. Bytes that
  // give such a picture do not fall back to the skin.
  if (m_image && (m_image->GetWidth() <= 0 || m_image->GetHeight() <= 0)) m_image = nullptr;
}

// Defined here because deleting the held image needs its complete type, which the header only
// forward-declares.
CBarPicture::~CBarPicture() = default;

// The calls feed three groups, and the order counts within each: Max goes in before Min, and
// Reserved before Current Val.
void AppendRangeAttributes(CControlBase* control) {
  using namespace bar_names;
  control_parts::Append(control->GetDisplayAttributes(), control, CAttributeBase::kTypeEnum, kModeName);
  control_parts::Append(control->GetHideAttributes(), control, CAttributeBase::kTypeInt, kReservedName);
  control_parts::Append(control->GetDataAttributes(), control, CAttributeBase::kTypeInt, kMaxName);
  control_parts::Append(control->GetDataAttributes(), control, CAttributeBase::kTypeInt, kMinName);
  control_parts::Append(control->GetHideAttributes(), control, CAttributeBase::kTypeInt, kCurrentValName);
}

int RuntimeValue(CControlBase* control) {
  std::vector<WORD> words;
  control->GetRuntimeData(0, words);
  // The cast makes the word signed: 0xFFFF reads as -1.
  return words.empty() ? 0 : static_cast<short>(words[0]);
}

double RuntimeRatio(CControlBase* control, int min, int max, double preset) {
  // Widened before subtracting, so limits far apart do not overflow an int.
  const double range = static_cast<double>(max) - min;
  if (range <= kEmptyRange) return preset;
  // With limits -100 and 100 a value of 50 gives 150 / 200 = 0.75.
  const double ratio = (RuntimeValue(control) - static_cast<double>(min)) / range;
  return ratio < 0 ? 0 : ratio > 1 ? 1 : ratio;
}

CString ProgressText(int display, double ratio, int min, int max) {
  CString text;
  if (display == 1) text.Format("%g%%", ratio * 100);
  else if (display == 2) text.Format("%.0f", (static_cast<double>(max) - min) * ratio + min);
  return text;
}

void DrawCellText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                  COLORREF colour) {
  if (!text || !*text) return;
  const CString face = CFontNameDspF::GetInstance()->GetFontName(control->GetFontNameIndex());
  const float points = static_cast<float>(CFontSizeDspF::IndexToPointSize(control->GetFontSizeIndex(), 1));
  int cellWidth = 0, cellHeight = 0;
  // The cell is measured with the same face and point size that are selected for drawing below;
  // the two must stay alike or the characters will not fit their cells.
  CCompileExASCIIFontMG::GetInstance().GetCharCellSize(surface, face.GetString(), points, 1, &cellWidth, &cellHeight);
  surface->SetFontF(face.GetString(), points, 0);
  surface->SetBrushColor(colour);
  surface->DrawTextEx(text, &rect, cellWidth, cellHeight, 0, true);
}

int FilledLength(int length, double ratio) {
  // For length 100, ratio 0.5 gives 50 and ratio 1 is cut from 100 to 98, which leaves a pixel of
  // border at each end. Lengths too small for a border end at 0.
  int filled = Round(length * ratio);
  if (filled >= length - 1) filled = length - 2;
  return filled > 0 ? filled : 0;
}

void DrawBar(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int left, int top, double ratio, bool vertical,
             bool outline, COLORREF fill) {
  const int width = control->GetWidth(), height = control->GetHeight();
  // The tools live only in this block, so the previous pen and brush are back in the DC before the
  // fill is drawn.
  if (outline) {
    shape_drawing::CShapeTools tools(surface, control, false);
    tools.Rectangle(left, top, left + width - 1, top + height - 1);
  }
  RECT filled;
  if (vertical) {
    // Grows upward from the bottom border: height 100 at ratio 0.5 fills the 50 rows from top + 49
    // up to, but not including, top + 99.
    const int t = FilledLength(height, ratio);
    filled = RECT{left + 1, top + height - t - 1, left + width - 1, top + height - 1};
  } else {
    const int t = FilledLength(width, ratio);
    filled = RECT{left + 1, top + 1, left + t + 1, top + height - 1};
  }
  if (filled.right > filled.left && filled.bottom > filled.top) surface->FillSolidRect(&filled, fill);
}

void DrawBarPicture(COM_GUI_EX::CGUIEXDC* surface, CAttributeBase* bytes, int skin, int x, int y, int width,
                    int height) {
  const CBarPicture picture(bytes, skin);
  if (picture.Get()) surface->DrawImage(picture.Get(), x, y, width, height, false);
}

bool BarPictureSize(CAttributeBase* bytes, int skin, int& width, int& height) {
  const CBarPicture picture(bytes, skin);
  width = picture.Get() ? picture.Get()->GetWidth() : 0;
  height = picture.Get() ? picture.Get()->GetHeight() : 0;
  return picture.Get() != nullptr;
}

void DrawRevealedPicture(COM_GUI_EX::CGUIEXDC* surface, CAttributeBase* bytes, int skin, const RECT& into,
                         double ratio, bool vertical) {
  const CBarPicture picture(bytes, skin);
  COM_GUI_EX::CGUIEXImageData* image = picture.Get();
  if (!image || into.right <= into.left || into.bottom <= into.top) return;
  const int width = image->GetWidth(), height = image->GetHeight();
  if (vertical) {
    // An image 80 rows high at ratio 0.25 shows 20 rows, starting at row 60. They are stretched
    // over all of `into`, so the caller has to size that rectangle to the ratio if the scale is to
    // hold.
    const int rows = Round(height * ratio);
    if (rows > 0)
      surface->DrawImage(image, into.left, into.top, into.right - into.left, into.bottom - into.top, false, 0,
                         height - rows, width, rows);
  } else {
    const int columns = Round(width * ratio);
    if (columns > 0)
      surface->DrawImage(image, into.left, into.top, into.right - into.left, into.bottom - into.top, false, 0, 0,
                         columns, height);
  }
}

}  // namespace progress_bar
