/*
 * Shows register words as ASCII characters or as a date, a time or both. DrawDesign paints the
 * background, then takes the text from LiveText while the simulation runs and otherwise from the
 * hidden sample string, which SetText stores. The display type steers the rest: how LiveText reads
 * the words, which fonts are offered, and which routine draws or rescales the text. An inside font
 * of 0 is treated differently for ASCII than for the other types.
 */
#include "controls/ControlAsciiTime.h"

#include <algorithm>

#include "controls/ControlParts.h"
#include "controls/DigitFont.h"
#include "controls/InsideFont.h"
#include "controls/NumberDrawing.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/events/EventAsciiTimeChanged.h"
#include "project/events/EventImageChanged.h"
#include "properties/AsciiTimeModeDspF.h"
#include "properties/InsideFontASCDspF.h"
#include "properties/InsideFontDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kDisplayName = 7655;
constexpr UINT kAsciiTimeBackImageDataName = 7652;
constexpr UINT kDisplayTypeName = 7650;
constexpr UINT kTextLengthName = 7653;
constexpr UINT kAsciiTimeBackImageName = 7651;
constexpr UINT kInsideFontName = 7654;
// Six is what the full date and time needs, so that each date and time format finds its fields
// when no words arrive.
constexpr std::size_t kWordsWithoutLink = 6;

}  // namespace

CControlAsciiTime::CControlAsciiTime(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  BindAttributes();
  CControlAsciiTime::ResetDefaults();
}

void CControlAsciiTime::CreateAttributeGroups() {
  Append(GetHideAttributes(), this, CAttributeBase::kTypeString, kDisplayName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kAsciiTimeBackImageDataName);
  // Made as 0 so that the reset's 1 runs the handler, which writes the sample.
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kDisplayTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kTextLengthName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kAsciiTimeBackImageName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeEnum, kInsideFontName);
}

void CControlAsciiTime::BindAttributes() {
  // The attributes are looked up by name, so their order in the groups does not matter here; the
  // tests below allow for one that is missing.
  m_pDisplay = FindNamed(GetHideAttributes(), {kDisplayName});
  m_pBackImageData = FindNamed(GetHideAttributes(), {kAsciiTimeBackImageDataName});
  m_pDisplayType = FindNamed(GetCustomAttributes(), {kDisplayTypeName});
  m_pTextLength = FindNamed(GetDataAttributes(), {kTextLengthName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kAsciiTimeBackImageName});
  m_pInsideFont = FindNamed(GetDisplayAttributes(), {kInsideFontName});
  if (m_pDisplayType) {
    m_pDisplayType->SetFiller(CAsciiTimeModeDspF::GetInstance());
    m_pDisplayType->SetPostChangeHandler(CEventAsciiTimeChanged::GetInstance());
  }
  if (m_pTextLength) m_pTextLength->SetPostChangeHandler(CEventAsciiTimeChanged::GetInstance());
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  // Reads the display type, so it has to follow the lookup of both m_pDisplayType and
  // m_pInsideFont.
  SetInsideFontFiller(GetDisplayType() == kAscii);
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowTransparentColor,
            &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation, &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this, {&CControlBase::ShowCOMPort, &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr}, 1);
  CControlBase::BindAttributes();
}

// A control made outside a page has no PLC to ask about stations yet.
void CControlAsciiTime::ResetDefaults() {
  CControlBase::ResetDefaults();
  if (GetOwnerScreen()) ResetStationDefaults(this);
  else RefreshDataFlags();
  // Needs the handler that BindAttributes attached, which is why the constructor binds before it
  // resets.
  SetIntOf(m_pDisplayType, kFullDateTime);
  SetRegisterAddr(kClockRegisterAddress);
  SetLineColor(number_drawing::kLineColor);
  SetBackColor(kBackColor);
}

int CControlAsciiTime::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }
void CControlAsciiTime::SetText(LPCSTR text) { SetTextOf(m_pDisplay, text); }
LPCSTR CControlAsciiTime::GetText() { return GetDisplayText(); }
LPCSTR CControlAsciiTime::GetDisplayText() { return TextOf(m_pDisplay); }
int CControlAsciiTime::GetDisplayType() { return IntOf(m_pDisplayType); }
int CControlAsciiTime::GetInsideFont() { return IntOf(m_pInsideFont); }
int CControlAsciiTime::GetTextLength() { return IntOf(m_pTextLength); }
void CControlAsciiTime::ShowTextLength(int shown) { ShowOf(m_pTextLength, shown); }

void CControlAsciiTime::SetInsideFontFiller(int ascii) {
  if (!m_pInsideFont) return;
  // The stored font number is read against the list offered here, so the filler has to be switched
  // along with the display type.
  if (ascii) m_pInsideFont->SetFiller(CInsideFontASCDspF::GetInstance());
  else m_pInsideFont->SetFiller(CInsideFontDspF::GetInstance());
}

int CControlAsciiTime::GetTextOrigin(int& x, int& y) {
  // For ASCII, 0 stands for the character font that DrawDesign uses, so it is replaced before
  // measuring; other values pass through unchanged.
  const int font = GetDisplayType() == kAscii && GetInsideFont() == 0 ? kCharacterDigitFont : GetInsideFont();
  return number_drawing::SampleOrigin(this, GetDisplayText(), font, x, y);
}

CString CControlAsciiTime::LiveText(const std::vector<WORD>& words, int displayType, int textLength, LPCSTR sample) {
  CString text;
  // Has no bounds check of its own; the cases that use it test the word count first.
  auto at = [&words](std::size_t index) { return static_cast<int>(words[index]); };
  switch (displayType) {
    case kAscii: {
      std::string characters;
      // The low byte comes first: the words 0x4241 and 0x4443 give ABCD, and a textLength of 3
      // cuts that to ABC. A negative length counts as 0, and a text shorter than the length is not
      // padded.
      for (WORD word : words)
        for (int shift : {0, 8}) {
          const char c = static_cast<char>((word >> shift) & 0xFF);
          characters.push_back(c ? c : ' ');
        }
      const std::size_t kept = static_cast<std::size_t>(std::max(0, textLength));
      if (characters.size() > kept) characters.resize(kept);
      return CString(characters);
    }
    case kFullDateTime:
      // The words run from the smallest unit up: 5, 30, 14, 9, 3, 2024 becomes 2024/03/09
      // 14:30:05. With fewer than six words the break leads to the sample.
      if (words.size() < 6) break;
      text.Format("%04d/%02d/%02d %02d:%02d:%02d", at(5), at(4), at(3), at(2), at(1), at(0));
      return text;
    case kDateOnly:
      // Three words are enough here, with the day in word 0, whereas the full form has the day in
      // word 3.
      if (words.size() < 3) break;
      text.Format("%04d/%02d/%02d", at(2), at(1), at(0));
      return text;
    case kTimeOnly:
      if (words.size() < 3) break;
      text.Format("%02d:%02d:%02d", at(2), at(1), at(0));
      return text;
    default: break;
  }
  return CString(sample ? sample : "");
}

CString CControlAsciiTime::GetLiveText() {
  std::vector<WORD> words;
  GetRuntimeData(0, words);
  // An empty answer becomes zero words, which LiveText turns into 0000/00/00 00:00:00, or for
  // ASCII into up to twelve spaces.
  if (words.empty()) words.assign(kWordsWithoutLink, 0);
  return LiveText(words, GetDisplayType(), IntOf(m_pTextLength), GetDisplayText());
}

void CControlAsciiTime::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const RECT rect{x, y, x + GetWidth() - 1, y + GetHeight() - 1};
  if (!IsTransparent() && !DrawPictureBytes(surface, m_pBackImageData, x, y, GetWidth() - 1, GetHeight() - 1, false))
    number_drawing::DrawShadowBox(surface, this, x, y, GetBackColor());
  // An item other than -1 gets the background alone, without text.
  if (GetCurrentItem() != -1) return;
  const CString text = IsSimulationRunning() ? GetLiveText() : CString(GetDisplayText());
  if (text.IsEmpty()) return;
  const int font = GetInsideFont();
  if (GetDisplayType() != kAscii) {
    number_drawing::DrawNumberText(surface, this, rect, text.GetString(), font);
    return;
  }
  if (font != 0) {
    inside_font::DrawSystemFontText(surface, this, rect, text.GetString(), GetForeColor(), 0);
    return;
  }
  // Text in the character font gets a rectangle one pixel further right and down than the other
  // fonts use.
  const RECT moved{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
  DrawDigitFontText(surface, moved, GetForeColor(), kCharacterDigitFont, text.GetString());
}

void CControlAsciiTime::RescaleFont(int newWidth, int oldWidth, int newHeight, int oldHeight) {
  const double ratio = inside_font::RescaleRatio(newWidth, oldWidth, newHeight, oldHeight);
  const int font = GetInsideFont();
  // A digit font is rescaled through the inside font attribute itself. ASCII in font 0 is left as
  // it is, and the remaining cases scale the control's system font.
  if (GetDisplayType() != kAscii && font <= inside_font::kLastDigitFont) {
    inside_font::RescaleDigitFont(m_pInsideFont, ratio);
    return;
  }
  if (GetDisplayType() == kAscii && font == 0) return;
  inside_font::RescaleSystemFont(this, ratio);
}
