// Copying the selection to the clipboard and pasting controls, pictures and text onto a page.
//
// The payload the page writes and reads: u32 total size, u32 tick count at copying, u32
// number of controls, then their records in z-order, bottom first. The editor's clipboard
// record wraps it with its own head, the GIF copy list and the string table section.
//
// Pastes of the same content into the page it came from step 6 pixels right and down each
// time, so the copies do not hide each other.
#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datafeatures/GifManagement.h"
#include "devices/compiler/UnicodeIdxStringCopyControlsMG.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/gui/GUIEXImageHelpers.h"
#include "platform/win/SystemTime.h"
#include "controls/TextMeasure.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Group.h"
#include "project/SaveThroughWriter.h"
#include "project/ScreenBase.h"

using COMMON_EX::CByteReader;
using COMMON_EX::CByteWriter;

namespace {

constexpr int kPasteStep = 6;
constexpr std::size_t kPayloadHeadSize = 12;
// The control type and six empty list records.
constexpr std::size_t kSmallestControlRecord = 4 + 6 * 8;
constexpr int kPictureType = 7;
constexpr int kTextType = 6;

template <typename Char>
bool IsWhiteSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The first line of a clipboard text, without the white space around it.
template <typename Char>
std::basic_string<Char> FirstLine(const Char* text) {
  std::basic_string<Char> line(text);
  const Char crlf[] = {'\r', '\n', 0};
  line = line.substr(0, line.find(crlf));
  line = line.substr(0, line.find(Char('\n')));
  std::size_t first = 0;
  while (first < line.size() && IsWhiteSpace(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && IsWhiteSpace(line[last - 1])) --last;
  return line.substr(first, last - first);
}

void SetTextOf(CControlBase* control, const std::string& text) { control->SetText(text.c_str()); }
void SetTextOf(CControlBase* control, const std::u16string& text) { control->SetTextW(text.c_str()); }

void MeasureOf(CControlBase* control, const std::string& text, int& width, int& height) {
  MeasureTextSizeByIndex(control->GetFontNameIndex(), control->GetFontSizeIndex(), text.c_str(), &width, &height);
}
void MeasureOf(CControlBase* control, const std::u16string& text, int& width, int& height) {
  MeasureTextSizeWByIndex(control->GetFontNameIndex(), control->GetFontSizeIndex(), text.c_str(), &width, &height);
}

}  // namespace

int CScreenBase::CopySelection(BYTE* buffer, UINT size, int cut) {
  CGifManagement::GetInstance().ClearCopyList();
  std::set<CControlBase*> selected;
  for (auto* node = m_selection.GetHead(); node; node = node->pNext) selected.insert(node->pItem);
  std::vector<CControlBase*> copied;
  for (auto* node = m_zOrder.GetHead(); node; node = node->pNext) {
    if (selected.count(node->pItem)) copied.push_back(node->pItem);
  }
  const DWORD tick = GetTickCount();
  DWORD total = 0;
  auto write = [&](CByteWriter& writer) {
    writer.WriteU32(total);
    writer.WriteU32(tick);
    writer.WriteU32(static_cast<DWORD>(copied.size()));
    for (CControlBase* control : copied) {
      control->CollectClipboardResources();
      control->WriteRecord(writer);
    }
  };
  const int needed = SaveThroughWriter(nullptr, 0, write);
  if (!buffer || needed <= 0) return needed;
  total = static_cast<DWORD>(needed);
  const int written = SaveThroughWriter(buffer, size, write);
  if (written <= 0 || !cut) return written;
  for (CControlBase* control : copied) RemoveControl(control);
  m_selection.RemoveAll();
  m_bRefresh = 1;
  return written;
}

DWORD CScreenBase::NextProcessNumber() {
  static std::atomic<DWORD> next{1};
  return next.fetch_add(1);
}

void CScreenBase::SetPasteSource(DWORD size, DWORD tick, int sameScreen) {
  if (size == m_dwClipboardSize && tick == m_dwClipboardTick) return;
  m_dwClipboardSize = size;
  m_dwClipboardTick = tick;
  m_nPasteStepX = m_nPasteStepY = sameScreen ? 1 : 0;
}

void CScreenBase::GetPasteOrigin(int x, int y, int& outX, int& outY) const {
  outX = x + kPasteStep * m_nPasteStepX;
  outY = y + kPasteStep * m_nPasteStepY;
}

void CScreenBase::AdvancePaste() {
  ++m_nPasteStepX;
  ++m_nPasteStepY;
}

// A control past the right or bottom edge is pulled back so that it ends there; a step that
// would carry it past the edge starts the steps again from 0.
// A pasted record may carry any size and place: each is held to the page before anything adds
// them up, so that no later sum (a control's rectangle, its handles, an undo) can overflow.
void CScreenBase::HoldPastedGeometry(CControlBase* control) {
  const int screenWidth = std::max(GetWidth(), 1);
  const int screenHeight = std::max(GetHeight(), 1);
  const int width = std::clamp(control->GetWidth(), 0, screenWidth);
  const int height = std::clamp(control->GetHeight(), 0, screenHeight);
  if (control->GetWidth() != width) control->SetWidth(width);
  if (control->GetHeight() != height) control->SetHeight(height);
  const int x = std::clamp(control->GetX(), 0, screenWidth - width);
  const int y = std::clamp(control->GetY(), 0, screenHeight - height);
  if (control->GetX() != x || control->GetY() != y) SetPosition(control, x, y);
}

void CScreenBase::PlacePasted(CControlBase* control) {
  const long long screenWidth = GetWidth();
  const long long screenHeight = GetHeight();
  long long x = control->GetX();
  long long y = control->GetY();
  if (x + kPasteStep * m_nPasteStepX >= screenWidth) m_nPasteStepX = 0;
  if (y + kPasteStep * m_nPasteStepY >= screenHeight) m_nPasteStepY = 0;
  if (x + control->GetWidth() >= screenWidth) x = screenWidth - control->GetWidth();
  if (y + control->GetHeight() >= screenHeight) y = screenHeight - control->GetHeight();
  SetPosition(control, static_cast<int>(x + kPasteStep * m_nPasteStepX),
              static_cast<int>(y + kPasteStep * m_nPasteStepY));
}

void CScreenBase::SetPosition(CControlBase* control, int x, int y) {
  control->SetX(x);
  control->SetY(y);
}

// The payload is outside input: every record is read within the bytes, and the count can
// ask for no more records than the bytes could hold. A record no class reads, or one cut
// short, ends the paste there; what came before it stays pasted.
int CScreenBase::PasteControls(const BYTE* data, UINT length) {
  ClearSelection(nullptr);
  CByteReader reader(data, data ? length : 0);
  DWORD count = 0;
  if (!reader.ReadU32(count)) return 0;
  const std::size_t bounded = reader.BoundCount(count, kSmallestControlRecord);
  const int mark = count == 1 ? 0 : 2;
  CUnicodeIdxStringCopyControlsMG& strings = CUnicodeIdxStringCopyControlsMG::GetInstance();
  strings.Clear();
  ControlList pasted;
  for (std::size_t i = 0; i < bounded; ++i) {
    const std::size_t position = reader.Position();
    DWORD type = 0;
    if (!reader.ReadU32(type) || !reader.Seek(position)) break;
    std::unique_ptr<CControlBase> control(::CreateControl(static_cast<int>(type), this, 1, 0));
    if (!control) break;
    const int used = control->Load(data + position, static_cast<UINT>(reader.Remaining()));
    if (used <= 0 || !reader.Skip(static_cast<std::size_t>(used))) break;
    if (control->GetLock()) control->SetLock(0);
    strings.RegisterControl(control.get());
    HoldPastedGeometry(control.get());
    PlacePasted(control.get());
    pasted.AddTail(control.get());
    AppendOnTop(control.release(), mark);
  }
  // Groups among the pasted controls stay groups, numbered anew on this page.
  CGroup::FormGroups(this, pasted, m_groups);
  pasted.RemoveAll();
  AdvancePaste();
  MarkSelection(nullptr, 0);
  return static_cast<int>(reader.Position());
}

int CScreenBase::PastePicture(const BITMAPINFO* bitmap, int size) {
  BYTE* png = nullptr;
  int pngSize = 0;
  if (!bitmap || !COM_GUI_EX::ConvertDibToPng(bitmap, size, &png, &pngSize) || !png || pngSize <= 0) {
    delete[] png;
    return 0;
  }
  std::unique_ptr<BYTE[]> owned(png);
  CControlBase* single = GetSingleSelected();
  if (single && single->CanPasteImage()) {
    single->ApplyImageFile(owned.get(), static_cast<UINT>(pngSize));
    return 1;
  }
  ClearSelection(nullptr);
  std::unique_ptr<CControlBase> picture(::CreateControl(kPictureType, this, 1, 1));
  if (!picture) return 0;
  if (picture->GetLock()) picture->SetLock(0);
  picture->ApplyImageFile(owned.get(), static_cast<UINT>(pngSize));
  SetPosition(picture.get(), kPasteStep * m_nPasteStepX, kPasteStep * m_nPasteStepY);
  picture->FitToPicture();
  AppendOnTop(picture.release(), 0);
  AdvancePaste();
  MarkSelection(nullptr, 0);
  return 1;
}

template <typename Text>
int CScreenBase::PasteTextOf(const Text& text) {
  CControlBase* single = GetSingleSelected();
  if (single && single->HasText()) {
    SetTextOf(single, text);
    return 1;
  }
  ClearSelection(nullptr);
  std::unique_ptr<CControlBase> label(::CreateControl(kTextType, this, 1, 1));
  if (!label) return 0;
  SetTextOf(label.get(), text);
  // One space more than the text, so the last character is not cut by the frame.
  Text measured = text;
  measured.push_back(' ');
  int width = 0;
  int height = 0;
  MeasureOf(label.get(), measured, width, height);
  if (kPasteStep * m_nPasteStepX + width >= GetWidth()) m_nPasteStepX = 0;
  if (kPasteStep * m_nPasteStepY + height >= GetHeight()) m_nPasteStepY = 0;
  SetPosition(label.get(), kPasteStep * m_nPasteStepX, kPasteStep * m_nPasteStepY);
  label->SetWidth(width);
  label->SetHeight(height);
  AppendOnTop(label.release(), 0);
  AdvancePaste();
  MarkSelection(nullptr, 0);
  return 1;
}

int CScreenBase::PasteText(LPCSTR text) { return text ? PasteTextOf(FirstLine(text)) : 0; }
int CScreenBase::PasteTextW(LPCWSTR text) { return text ? PasteTextOf(FirstLine(text)) : 0; }
