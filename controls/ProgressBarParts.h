// What the bars share (progress bars, picture progress bar, slider, picture panel): the
// ratio a state or the live value gives, the progress text and its drawing in character
// cells as the panel draws it, and the filled bar.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

class CAttributeBase;
class CControlBase;
namespace COM_GUI_EX {
class CGUIEXDC;
class CGUIEXImageData;
}

namespace progress_bar {

// The picture of the bytes, or the skin's when there are none; null when neither decodes.
class CBarPicture {
 public:
  CBarPicture(CAttributeBase* bytes, int skin);
  ~CBarPicture();
  CBarPicture(const CBarPicture&) = delete;
  CBarPicture& operator=(const CBarPicture&) = delete;
  COM_GUI_EX::CGUIEXImageData* Get() const { return m_image; }

 private:
  std::vector<BYTE> m_bytes;
  std::unique_ptr<COM_GUI_EX::CGUIEXImageData> m_own;
  COM_GUI_EX::CGUIEXImageData* m_image = nullptr;
};

// The first attributes of the plain and picture bars and the slider, in their order:
// "Mode", "Reserved", "Max", "Min", "Current Val".
void AppendRangeAttributes(CControlBase* control);
// The live value (word 0, signed 16-bit) between min and max, clamped to 0..1; `preset`
// when the range is empty.
double RuntimeRatio(CControlBase* control, int min, int max, double preset);
// The signed live value of word 0; 0 without one.
int RuntimeValue(CControlBase* control);
// "Progress Display": 1 the percentage ("%g%%" of r × 100), 2 the value ("%.0f" of
// (max − min) × r + min); empty otherwise.
CString ProgressText(int display, double ratio, int min, int max);
// The text centred in the control's rectangle at (left, top) in the control's font, each
// character in a cell the panel's font measures, a '.' half a cell.
void DrawCellText(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, const RECT& rect, LPCSTR text,
                  COLORREF colour);
// The pixels a bar of `length` fills at the ratio: rounded, cut to length − 2.
int FilledLength(int length, double ratio);
// The outlined bar (pen of the control's line, brush of its back colour) and, when
// `fill` is set, its filled part in the colour.
void DrawBar(COM_GUI_EX::CGUIEXDC* surface, CControlBase* control, int left, int top, double ratio, bool vertical,
             bool outline, COLORREF fill);
// Pictures of the bars: the bytes' picture, else the skin picture, stretched or cut.
void DrawBarPicture(COM_GUI_EX::CGUIEXDC* surface, CAttributeBase* bytes, int skin, int x, int y, int width,
                    int height);
// The natural size of the bytes' picture, else of the skin picture; false when neither.
bool BarPictureSize(CAttributeBase* bytes, int skin, int& width, int& height);
// The part of the picture that shows at the ratio: its bottom rows (vertical) or its left
// columns, stretched into the rectangle.
void DrawRevealedPicture(COM_GUI_EX::CGUIEXDC* surface, CAttributeBase* bytes, int skin, const RECT& into,
                         double ratio, bool vertical);

}  // namespace progress_bar
