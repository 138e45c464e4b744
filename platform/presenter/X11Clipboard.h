// The process's side of the X display's CLIPBOARD selection, on a display connection and a
// thread of its own so that it never waits on (or for) the windows' connection.
//
// While the process's clipboard content is the newest, this side owns the selection and
// answers other programs with the text targets (UTF8_STRING, text/plain;charset=utf-8,
// STRING), image/png for a picture (CF_DIB, CF_DIBV5) and one target per registered format
// the content holds, named as the format was registered; another of our processes takes those
// back as the same formats. When another program takes the selection, its content becomes
// the process's: a registered format this process knows first (asked again when a format is
// registered later), else a PNG picture (as CF_DIB), else its text. An answer larger than one
// request may be goes in pieces (INCR), both ways. Both ways the process behaves as if the
// clipboard were shared: a copy is the display's when it returns, and a read waits (within a
// bound) for content another program put there that is still on its way. Asking which formats
// the clipboard holds never waits: it is answered from what the other program's TARGETS said.
// A copy made here always wins over another program's content still on its way.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/ClipboardStore.h"

namespace platform::presenter {

// A PNG as a device-independent bitmap: 40-byte header, 32 bits a pixel, bottom row first;
// empty when the bytes do not decode.
std::vector<BYTE> DibOfPng(const BYTE* png, std::size_t size);
// A device-independent bitmap (CF_DIB or CF_DIBV5) as a PNG, for other programs; empty when the
// bytes do not decode.
std::vector<BYTE> PngOfDib(const BYTE* dib, std::size_t size);

class CX11Clipboard {
 public:
  // Null when the display cannot be opened or has no selection-owner notifications.
  static std::unique_ptr<CX11Clipboard> Open();
  ~CX11Clipboard();
  CX11Clipboard(const CX11Clipboard&) = delete;
  CX11Clipboard& operator=(const CX11Clipboard&) = delete;

  // The process's content changed: it is offered from now on, and the server has made us the
  // selection's owner when this returns (bounded). Any thread but the selection's own.
  void Offer(const std::vector<platform::ui::ClipboardItem>& items);
  // Another program's content is asked for again (a format it may offer became known). Any
  // thread.
  void AskAgain();
  // Returns once what the server told us so far is taken in: another program's content that
  // was asked for has arrived and is the process's (or its owner was given up). Any thread
  // but the selection's own, with the process's clipboard closed.
  void AwaitIncoming();
  // The format of another program's content that is on its way here and newer than the
  // process's, else 0; never waits. Any thread.
  UINT IncomingFormat();

  struct State;

 private:
  explicit CX11Clipboard(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

}  // namespace platform::presenter
