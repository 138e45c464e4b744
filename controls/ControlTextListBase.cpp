/*
 * Stores the texts and colours of a list in two byte attributes and picks the entry to show.
 * Readers unpack an attribute into an array, and writers pack the whole array back, so changing
 * one text rewrites the full list. ChooseEntry joins the current item, the display status and the
 * simulation's value into one index, with its text and colour, for the drawing code. Items are
 * numbered from the background at 0, so item i belongs to entry i - 1, a shift that the quality,
 * colour and choice methods share.
 */
#include "controls/ControlTextListBase.h"

#include <cstring>
#include <memory>
#include <vector>

#include "controls/ControlParts.h"
#include "project/AttrList.h"
#include "project/AttributeBase.h"
#include "project/DefaultAttributes.h"
#include "project/FirstGenerationTables.h"
#include "project/events/EventImageChanged.h"
#include "project/events/EventTextListValueChanged.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/TextListDispStatusDspF.h"
#include "properties/TextListValueDspF.h"

using namespace control_parts;

namespace {

constexpr UINT kVarTypeName = 7540;
constexpr UINT kItemCountName = 7541;
constexpr UINT kListValueName = 7542;
constexpr UINT kDisplayStatusName = 7543;
constexpr UINT kBackColorsName = 7544;
constexpr UINT kTextListBasePictureDataName = 7545;
constexpr UINT kTextListBaseBackImageName = 7546;
constexpr COLORREF kDarkGrey = 0x333333;
constexpr int kMiddleRight = 5;

// Takes a copy, so callers may rewrite the attribute while they hold the result. The vector is cut
// to the count that GetBytes leaves in copied.
std::vector<BYTE> BytesOf(CAttributeBase* attribute) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(BytesLengthOf(attribute)));
  if (bytes.empty()) return bytes;
  UINT copied = static_cast<UINT>(bytes.size());
  attribute->GetBytes(bytes.data(), copied);
  bytes.resize(copied);
  return bytes;
}

}  // namespace

int CControlTextListBase::SetBounds(int x1, int y1, int x2, int y2) { return SetCommonBounds(this, x1, y1, x2, y2); }

void CControlTextListBase::CreateAttributeGroups() {
  // The order of the four data attributes is fixed, because BindAttributes finds them by their
  // distance from the end of the list.
  Append(GetDataAttributes(), this, CAttributeBase::kTypeEnum, kVarTypeName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeInt, kItemCountName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kListValueName);
  Append(GetCustomAttributes(), this, CAttributeBase::kTypeEnum, kDisplayStatusName);
  Append(GetDataAttributes(), this, CAttributeBase::kTypeBytesArray, kBackColorsName);
  Append(GetHideAttributes(), this, CAttributeBase::kTypeBytesArray, kTextListBasePictureDataName);
  Append(GetDisplayAttributes(), this, CAttributeBase::kTypeString, kTextListBaseBackImageName);
}

void CControlTextListBase::BindAttributes() {
  CAttrList* data = GetDataAttributes();
  // Counted from the end: colours 0, texts 1, item count 2, value type 3. A derived class that
  // appends to the data list before this runs shifts all four, and the renaming below would then
  // label the wrong attributes.
  m_pVarType = FromEnd(data, 3);
  m_pItemCount = FromEnd(data, 2);
  m_pListValue = FromEnd(data, 1);
  m_pBackColors = FromEnd(data, 0);
  m_pDisplayStatus = FromEnd(GetCustomAttributes(), 0);
  Rename(m_pVarType, kVarTypeName);
  Rename(m_pItemCount, kItemCountName);
  Rename(m_pListValue, kListValueName);
  Rename(m_pBackColors, kBackColorsName);
  Rename(m_pDisplayStatus, kDisplayStatusName);
  // These two are looked up by name, so derived classes may add to the hidden and display lists.
  m_pPictureData = FindNamed(GetHideAttributes(), {kTextListBasePictureDataName});
  m_pBackImage = FindNamed(GetDisplayAttributes(), {kTextListBaseBackImageName});
  if (m_pVarType) m_pVarType->SetFiller(CNumberVarTypeDspF::GetInstance());
  if (m_pItemCount) m_pItemCount->SetReadOnly(1);
  if (m_pListValue) {
    m_pListValue->SetPostChangeHandler(CEventTextListValueChanged::GetInstance());
    m_pListValue->SetFiller(CTextListValueDspF::GetInstance());
  }
  if (m_pDisplayStatus) m_pDisplayStatus->SetFiller(CTextListDispStatusDspF::GetInstance());
  if (m_pBackColors) m_pBackColors->SetShown(0);
  if (m_pBackImage) m_pBackImage->SetPostChangeHandler(CEventImageChanged::GetInstance());
  SetShown(this,
           {&CControlBase::ShowLineWidth, &CControlBase::ShowLineStyle, &CControlBase::ShowForeColor,
            &CControlBase::ShowTransparentColor, &CControlBase::ShowFillStyle, &CControlBase::ShowReservedStation,
            &CControlBase::ShowCoil, &CControlBase::ShowCoilAddr},
           0);
  SetShown(this,
           {&CControlBase::ShowTransparent, &CControlBase::ShowCOMPort, &CControlBase::ShowRegister,
            &CControlBase::ShowRegisterAddr},
           1);
  CControlBase::BindAttributes();
  RefreshDataFlags();
}

void CControlTextListBase::ResetListDefaults(COLORREF back) {
  // The base reset comes first, since the colours and the alignment set below must outlast it.
  CControlBase::ResetDefaults();
  ResetStationDefaults(this);
  RefreshDataFlags();
  SetLineColor(kDarkGrey);
  SetBackColor(back);
  SetIntOf(m_pVarType, 1);
  SetTextAlign(kMiddleRight);
}

// Texts back to back, each ended by a zero byte; the last may lack its zero. A last text
// that is empty is not read back: the loop stops one byte before the end.
void CControlTextListBase::GetListTexts(CStringArray& texts) {
  const std::vector<BYTE> bytes = BytesOf(m_pListValue);
  // Returning before RemoveAll is what leaves the caller's array unchanged when nothing is stored.
  if (bytes.empty()) return;
  texts.RemoveAll();
  const std::size_t count = bytes.size();
  std::size_t p = 0;
  while (p + 1 < count) {
    // The bytes 41 00 42 43 00 give "A" from 0 to 1, then p moves to 2 and "BC" ends at 4; p
    // becomes 5 and the loop stops. If no zero is found, the text runs to the end of the data.
    const void* zero = std::memchr(&bytes[p], 0, count - p);
    const std::size_t end = zero ? static_cast<std::size_t>(static_cast<const BYTE*>(zero) - bytes.data()) : count;
    texts.Add(CString(reinterpret_cast<const char*>(&bytes[p]), static_cast<int>(end - p)));
    p = end + 1;
  }
}

void CControlTextListBase::SetListTexts(const CStringArray& texts) {
  std::vector<BYTE> bytes;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
    const CString& text = texts[i];
    bytes.insert(bytes.end(), text.GetString(), text.GetString() + text.GetLength());
    // A zero ends each text, the last included, and GetListTexts splits on it. A text must
    // therefore hold no zero byte itself, or it would be read back as two.
    bytes.push_back(0);
  }
  SetBytesOf(m_pListValue, bytes.data(), static_cast<UINT>(bytes.size()));
}

void CControlTextListBase::GetListBackColors(CDWordArray& colours) {
  const std::vector<BYTE> bytes = BytesOf(m_pBackColors);
  // Four bytes per colour, lowest first: 33 66 99 00 becomes 0x00996633. One to three bytes left
  // over at the end are ignored. The casts to DWORD keep the shift by 24 out of signed arithmetic.
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
    colours.Add(static_cast<DWORD>(bytes[i]) | static_cast<DWORD>(bytes[i + 1]) << 8 |
                static_cast<DWORD>(bytes[i + 2]) << 16 | static_cast<DWORD>(bytes[i + 3]) << 24);
}

void CControlTextListBase::SetListBackColors(const CDWordArray& colours) {
  if (colours.IsEmpty()) return;
  std::vector<BYTE> bytes;
  // Writes the low byte first, the order GetListBackColors reads.
  for (INT_PTR i = 0; i < colours.GetSize(); ++i)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(colours[i] >> shift));
  SetBytesOf(m_pBackColors, bytes.data(), static_cast<UINT>(bytes.size()));
}

// The attribute holds one less than the number of entries: a stored 4 means 5 entries, and
// GetItemCount then reports 6 with the background.
int CControlTextListBase::GetListItemCount() { return IntOf(m_pItemCount) + 1; }
void CControlTextListBase::SetListItemCount(int count) { SetIntOf(m_pItemCount, count); }
int CControlTextListBase::GetDisplayStatus() { return IntOf(m_pDisplayStatus); }
void CControlTextListBase::SetDisplayStatus(int status) { SetIntOf(m_pDisplayStatus, status); }
void CControlTextListBase::SetListValueBytes(const BYTE* data, UINT size) { SetBytesOf(m_pListValue, data, size); }
int CControlTextListBase::GetPictureData(BYTE* buffer, UINT length) { return CopyBytesOf(m_pPictureData, buffer, length); }
void CControlTextListBase::SetPictureData(const BYTE* data, UINT size) { SetBytesOf(m_pPictureData, data, size); }
void CControlTextListBase::SetBackImage(LPCSTR name) { SetTextOf(m_pBackImage, name); }
int CControlTextListBase::GetVarType() { return IntOf(m_pVarType); }

// Unpacks the list, swaps one text and packs everything again. With no texts stored the index test
// fails, so nothing is written.
void CControlTextListBase::ReplaceShownText(const CString& text) {
  CStringArray texts;
  GetListTexts(texts);
  const int index = GetDisplayStatus();
  if (index < 0 || index >= texts.GetSize()) return;
  texts[index] = text;
  SetListTexts(texts);
}

void CControlTextListBase::SetText(LPCSTR text) { ReplaceShownText(CString(text ? text : "")); }

namespace {
CString g_shownText;  // what GetText hands out lives until the next call
}  // namespace

LPCSTR CControlTextListBase::GetText() {
  CStringArray texts;
  GetListTexts(texts);
  const int index = GetDisplayStatus();
  if (index < 0 || index >= texts.GetSize()) return nullptr;
  // The array dies with this call, so the text is copied to a variable that outlives it. That
  // variable is shared by all lists: a call on another list also replaces what an earlier pointer
  // showed.
  g_shownText = texts[index];
  return g_shownText.GetString();
}

LPCWSTR CControlTextListBase::GetTextW() {
  const LPCSTR text = GetText();
  // Null from GetText means that no entry is at the display status; it is passed on, not decoded.
  return text ? DecodeStored(text) : nullptr;
}

int CControlTextListBase::AppendCompileData(int kind, tagFirstGenerationData& data) {
  if (kind != tagFirstGenerationData::kBlocks) return 0;
  const std::vector<BYTE> bytes = BytesOf(m_pBackColors);
  if (bytes.empty()) return 0;
  std::unique_ptr<BYTE[]> block(new BYTE[bytes.size()]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  // The offset is read before the block is handed over, so that it marks where this block begins.
  // After the move the data object owns the bytes.
  SetCompileDataOffset(data.NextBlockOffset());
  return static_cast<int>(data.AdoptBlock(std::move(block), static_cast<UINT>(bytes.size())));
}

// State 0 is the background, state i entry i - 1: entries are masks against their
// background, everything else a picture.
int CControlTextListBase::GetImageQuality(int item, int& quality) {
  // The quality is filled in whatever the result is.
  quality = CDefaultAttributes::GetInstance().GetImageQuality();
  if (IsPictureOnly()) return 1;
  // With 3 entries, items 1 to 3 return 0 and item 0 returns 1.
  return item >= 1 && item <= GetListItemCount() ? 0 : 1;
}

COLORREF CControlTextListBase::GetItemBackColor(int item) {
  // GetListBackColors appends, so without the clearing the colours of earlier calls would stay in
  // front and the index would hit those.
  m_colours.RemoveAll();
  GetListBackColors(m_colours);
  if (item >= 1 && item <= GetListItemCount() && item - 1 < m_colours.GetSize())
    return ~m_colours[item - 1] & 0x00FFFFFF;
  return GetBackColor();
}

// A state of 1 .. n shows entry state - 1; the live value wins while the simulation runs.
// A choice past the texts shows the first.
CControlTextListBase::tagShownEntry CControlTextListBase::ChooseEntry() {
  tagShownEntry shown;
  CStringArray texts;
  GetListTexts(texts);
  const int count = static_cast<int>(texts.GetSize());
  const int state = GetCurrentItem();
  int entry = GetDisplayStatus();
  // With 3 texts, item 2 gives entry 1 and item 0 gives -1, meaning no entry. Item -1, or one
  // above 3, leaves the display status in force.
  if (state >= 0 && state <= count) entry = state - 1;
  if (IsSimulationRunning()) entry = GetRuntimeIndex(count);
  // The index is kept as chosen, even when it lies past the texts and the first text is used; the
  // colour below is looked up with that same index and falls to 0 if there is none.
  shown.index = entry;
  if (entry < 0) return shown;
  if (entry < count) shown.stored = texts[entry];
  else if (count > 0) shown.stored = texts[0];
  m_colours.RemoveAll();
  GetListBackColors(m_colours);
  shown.colour = entry < m_colours.GetSize() ? m_colours[entry] : 0;
  // For an empty text the pointer stays null, so users of the result must test it as well as the
  // index.
  if (!shown.stored.IsEmpty()) shown.text = DecodeStored(shown.stored.GetString());
  return shown;
}
