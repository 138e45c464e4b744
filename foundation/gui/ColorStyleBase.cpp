/*
 * Holds the colour table of a scheme and one process-wide pointer to the current scheme. Colour
 * queries go through GetCurrent, which falls back to the light-blue scheme while the pointer is
 * null, and then read one slot. Constructing a scheme, or destroying the current one, empties the
 * pointer.
 */
#include "foundation/gui/ColorStyleBase.h"

#include "foundation/gui/ColorStyleLightBlue.h"
#include "foundation/gui/PixelExport.h"

namespace {

CColorStyleBase* g_pCurrentColorStyle = nullptr;

bool IsSlot(int index) { return index >= 0 && index < CColorStyleBase::kColorCount; }

}  // namespace

CColorStyleBase::CColorStyleBase() : CColorStyleBase(0) {}

CColorStyleBase::CColorStyleBase(int scheme) : m_nScheme(scheme), m_pColors(new DWORD[kColorCount]()) {
  g_pCurrentColorStyle = nullptr;
}

CColorStyleBase::~CColorStyleBase() {
  if (g_pCurrentColorStyle == this) g_pCurrentColorStyle = nullptr;
}

DWORD CColorStyleBase::GetColorARGB(int index) const {
  if (!IsSlot(index) || !m_pColors) return 0;
  return m_pColors[index];
}

void CColorStyleBase::SetColor(int index, BYTE red, BYTE green, BYTE blue) {
  if (!IsSlot(index)) return;
  // Packed as alpha, red, green, blue from the top byte down: 1, 2, 3 is stored as 0xFF010203.
  m_pColors[index] = 0xFF000000u | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) | blue;
}

CColorStyleBase* CColorStyleBase::GetCurrent() {
  // Making the instance clears the pointer through the base constructor; the assignment comes
  // after that, so it holds.
  if (!g_pCurrentColorStyle) g_pCurrentColorStyle = CColorStyleLightBlue::GetInstance();
  return g_pCurrentColorStyle;
}

void CColorStyleBase::SetCurrent(CColorStyleBase* scheme) { g_pCurrentColorStyle = scheme; }

DWORD GetStyleColorARGB(int index) { return CColorStyleBase::GetCurrent()->GetColorARGB(index); }

COLORREF GetStyleColor(int index) {
  const DWORD argb = GetStyleColorARGB(index);
  // COLORREF keeps red in the low byte, the reverse of ARGB, so the channels are repacked.
  return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

WORD ColorTo565(COLORREF colour) { return ColorTo565Ex(colour, true); }

WORD ColorTo565Ex(COLORREF colour, bool blueHigh) {
  return COM_GUI_EX::PackRGB565(GetRValue(colour), GetGValue(colour), GetBValue(colour), blueHigh ? 1 : 0);
}
