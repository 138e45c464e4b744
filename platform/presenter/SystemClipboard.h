// The clipboard's content goes through the display's clipboard, so copy and paste work
// between two of our processes and with other programs. On an X display the process owns
// the selection itself (CX11Clipboard): text, pictures from other programs and the
// registered formats travel. Elsewhere (Wayland) only text does, through SDL; every other
// format stays within the process.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ClipboardStore.h"

namespace platform::presenter {

// The text (UTF-8) that clipboard content offers to other programs: its CF_UNICODETEXT,
// else its CF_TEXT in the process's code page; empty when it holds no text.
std::string TextOfClipboardItems(const std::vector<platform::ui::ClipboardItem>& items);
// Text from another program as clipboard content: CF_UNICODETEXT, the layer offers CF_TEXT.
std::vector<platform::ui::ClipboardItem> ClipboardItemsOfText(const std::string& utf8);

class CX11Clipboard;

class CSystemClipboard : public platform::ui::CClipboardSeam {
 public:
  CSystemClipboard();
  ~CSystemClipboard() override;
  // From now on the display's selection is served by `selection` (null keeps SDL's text).
  // Before the clipboard seam is set.
  void UseDisplaySelection(std::unique_ptr<CX11Clipboard> selection);
  // Content changed here: may be called on any thread; published by the next Publish (on X,
  // offered to other programs before this returns).
  void OnContentChanged(const std::vector<platform::ui::ClipboardItem>& items) override;
  void OnFormatRegistered() override;
  void AwaitIncoming() override;
  UINT IncomingFormat() override;
  // On the presenter's thread: hands our latest text to the display's clipboard.
  void Publish();
  // On the presenter's thread: takes text that another program put on the display's
  // clipboard. Our own text coming back is left alone, so richer content stays ours.
  void Refresh();

 private:
  std::mutex m_mutex;
  std::optional<std::string> m_pending;
  std::string m_published;
  std::unique_ptr<CX11Clipboard> m_selection;
};

}  // namespace platform::presenter
