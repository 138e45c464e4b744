/*
 * Draws one frame of a GIF from the project's library, picked by the control's state. The
 * attribute holds only the GIF's GUID as bytes; FindGif looks the entry up again for each drawing,
 * and a GUID without an entry gives an empty box with a text. DrawDesign takes the state from
 * DrawnState, which hands over to PreviewCounter while the simulation runs with a non-zero word.
 * The state count is cached, and binding or storing a new reference clears that cache.
 */
#include "controls/ControlAnimate.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/ControlParts.h"
#include "datafeatures/GifManagement.h"
#include "foundation/gui/GUIEXDC.h"
#include "foundation/gui/GUIEXGIF.h"
#include "platform/win/SystemTime.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "properties/GifValueDspF.h"

using namespace control_parts;

namespace {
constexpr UINT kAnimateName = 7600;
constexpr UINT kNoAnimateText = 7602;
}  // namespace

CControlAnimate::CControlAnimate(CScreenBase* owner, int make) : CControlBase(owner, make) {
  if (!make) return;
  SetType(kType);
  CreateAttributeGroups();
  // Must come before BindAttributes, which takes the last attribute of Custom for the GIF
  // reference.
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeBytesArray, kAnimateName);
  BindAttributes();
  CControlAnimate::ResetDefaults();
}

int CControlAnimate::Compile(BYTE* out, UINT capacity) { return ZeroRecord(out, capacity, kRecordSize); }

// The one attribute is added by the constructor, after the groups the base made, so that
// every record keeps it last of Custom.
void CControlAnimate::CreateAttributeGroups() {}

void CControlAnimate::BindAttributes() {
  m_pAnimate = FromEnd(GetCustomAttributes(), 0);
  Rename(m_pAnimate, kAnimateName);
  if (m_pAnimate) m_pAnimate->SetFiller(CGifValueDspF::GetInstance());
  // -1 marks the count as unknown, so that GetItemCount asks the library again once the attribute
  // is bound anew.
  m_nStateCount = -1;
  SetShown(this,
           {&CControlBase::ShowLineColor, &CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle,
            &CControlBase::ShowFontSize, &CControlBase::ShowFontName, &CControlBase::ShowBold,
            &CControlBase::ShowItalic, &CControlBase::ShowUnderline, &CControlBase::ShowForeColor,
            &CControlBase::ShowBackColor, &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation,
            &CControlBase::ShowRegister, &CControlBase::ShowRegisterAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowTransparent, &CControlBase::ShowTransparentColor, &CControlBase::ShowCOMPort,
            &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           1);
  CControlBase::BindAttributes();
}

void CControlAnimate::ResetDefaults() {
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
}

int CControlAnimate::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

// A reference shorter than a GUID names no entry: padding it with zeros would make up a
// GUID that some entry might even carry. A longer one is cut to its first 16 bytes.
int CControlAnimate::GetGifGuid(GUID* id) {
  const int length = BytesLengthOf(m_pAnimate);
  if (!id || length < static_cast<int>(sizeof(GUID))) return 0;
  std::vector<BYTE> bytes(static_cast<std::size_t>(length));
  CopyBytesOf(m_pAnimate, bytes.data(), static_cast<UINT>(bytes.size()));
  std::memcpy(id, bytes.data(), sizeof(GUID));
  return 1;
}

void CControlAnimate::SetGifGuid(const GUID* id) {
  if (!id) {
    SetAnimateData(nullptr, 0);
    return;
  }
  SetAnimateData(reinterpret_cast<const BYTE*>(id), sizeof(GUID));
}

void CControlAnimate::SetAnimateData(const BYTE* bytes, UINT length) {
  // The cached count belongs to the GIF named before, so it is dropped together with the old
  // bytes.
  m_nStateCount = -1;
  SetBytesOf(m_pAnimate, bytes, length);
}

tagGifEntry* CControlAnimate::FindGif() {
  GUID id{};
  return GetGifGuid(&id) ? CGifManagement::GetInstance().FindByGuid(&id) : nullptr;
}

int CControlAnimate::GetItemCount() {
  // Only a found entry fills the cache. While the GUID names none the field stays -1, which is
  // both the answer and the sign to search again at the next call.
  if (m_nStateCount != -1) return m_nStateCount;
  if (const tagGifEntry* gif = FindGif()) m_nStateCount = gif->GetStateCount();
  return m_nStateCount;
}

int CControlAnimate::CollectClipboardResources() {
  GUID id{};
  if (GetGifGuid(&id)) CGifManagement::GetInstance().AddToCopyList(&id);
  return 0;
}

void CControlAnimate::FitToPicture() {
  const tagGifEntry* gif = FindGif();
  if (gif && gif->player) FitIntoScreen(gif->player->GetWidth(), gif->player->GetHeight());
}

// Counted on the process clock from the first simulated draw, which is never renewed: after
// the first 120 ms every draw moves on one state.
int CControlAnimate::PreviewCounter(int stateCount) {
  const DWORD now = GetTickCount();
  if (m_bFirstDraw) {
    m_bFirstDraw = 0;
    m_dwStartTick = now;
  }
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps to 0. With three
  // states the draws after the first 119 ms give 1, 2, 0, 1; a state count of 0 gives 0.
  if (static_cast<DWORD>(now - m_dwStartTick) > kPreviewStepMs) ++m_nCounter;
  if (m_nCounter >= stateCount) m_nCounter = 0;
  return m_nCounter;
}

int CControlAnimate::DrawnState(int stateCount) {
  const int item = GetCurrentItem();
  // With four states item 7 becomes 3, and item -1 becomes 0. A count of 0 first gives -1, which
  // the next line lifts to 0.
  int index = item < stateCount ? item : stateCount - 1;
  if (index < 0) index = 0;
  if (!IsSimulationRunning()) return index;
  std::vector<WORD> words;
  GetRuntimeData(0, words);
  return !words.empty() && words[0] != 0 ? PreviewCounter(stateCount) : index;
}

void CControlAnimate::DrawDesign(COM_GUI_EX::CGUIEXDC* surface, int x, int y) {
  const RECT area{x, y, x + GetWidth(), y + GetHeight()};
  tagGifEntry* gif = FindGif();
  if (!gif) {
    DrawEmptyBox(surface, area, kNoAnimateText);
    return;
  }
  const int count = gif->GetStateCount();
  const int index = DrawnState(count);
  if (!gif->player) return;
  // A GIF without states has no valid index into frames, so frame 0 is selected instead.
  gif->player->SelectFrame(count > 0 ? gif->frames[index] : 0);
  const bool keyed = IsTransparent() != 0;
  if (keyed) surface->SetColorKey(true, GetTransparentColor());
  surface->DrawGIFFrame(gif->player.get(), x, y, GetWidth(), GetHeight(), false);
  // The key is switched off again so that it does not act on whatever is drawn on this surface
  // next.
  if (keyed) surface->SetColorKey(false, 0);
}
