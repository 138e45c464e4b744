#include "platform/presenter/SystemClipboard.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_stdinc.h>

#include "platform/presenter/X11Clipboard.h"
#include "platform/ui/Clipboard.h"
#include "platform/win/CodePage.h"

namespace platform::presenter {

namespace {

std::u16string WideOf(const std::vector<BYTE>& bytes) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::string AnsiOf(const std::vector<BYTE>& bytes) {
  std::string text;
  for (const BYTE byte : bytes) {
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

}  // namespace

std::string TextOfClipboardItems(const std::vector<platform::ui::ClipboardItem>& items) {
  for (const auto& item : items)
    if (item.format == CF_UNICODETEXT) return platform::WideToUtf8(WideOf(item.bytes));
  for (const auto& item : items)
    if (item.format == CF_TEXT) return platform::AnsiToUtf8(AnsiOf(item.bytes));
  return {};
}

std::vector<platform::ui::ClipboardItem> ClipboardItemsOfText(const std::string& utf8) {
  platform::ui::ClipboardItem item;
  item.format = CF_UNICODETEXT;
  for (const char16_t unit : platform::Utf8ToWide(utf8)) {
    item.bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    item.bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  item.bytes.push_back(0);
  item.bytes.push_back(0);
  return {item};
}

CSystemClipboard::CSystemClipboard() = default;
CSystemClipboard::~CSystemClipboard() = default;

void CSystemClipboard::UseDisplaySelection(std::unique_ptr<CX11Clipboard> selection) {
  m_selection = std::move(selection);
}

void CSystemClipboard::OnContentChanged(const std::vector<platform::ui::ClipboardItem>& items) {
  if (m_selection) return m_selection->Offer(items);
  std::lock_guard<std::mutex> lock(m_mutex);
  // Content without text still replaces what the display's clipboard offered before: a
  // paste elsewhere must not bring back an older text.
  m_pending = TextOfClipboardItems(items);
}

void CSystemClipboard::OnFormatRegistered() {
  if (m_selection) m_selection->AskAgain();
}

// SDL's text is read when asked for; only the display's selection brings content in on a
// thread of its own.
void CSystemClipboard::AwaitIncoming() {
  if (m_selection) m_selection->AwaitIncoming();
}

UINT CSystemClipboard::IncomingFormat() { return m_selection ? m_selection->IncomingFormat() : 0; }

void CSystemClipboard::Publish() {
  if (m_selection) return;
  std::optional<std::string> text;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    text.swap(m_pending);
  }
  if (!text) return;
  m_published = *text;
  SDL_SetClipboardText(text->c_str());
}

void CSystemClipboard::Refresh() {
  if (m_selection) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending) return;  // ours is newer
  }
  if (!SDL_HasClipboardText()) return;
  char* raw = SDL_GetClipboardText();
  if (!raw) return;
  const std::string text(raw);
  SDL_free(raw);
  if (text == m_published) return;
  // While a window of ours has the clipboard open the content waits for the next look.
  if (platform::ui::ReplaceClipboardContent(ClipboardItemsOfText(text))) m_published = text;
}

}  // namespace platform::presenter
