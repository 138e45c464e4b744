// Taking another program's clipboard content, apart from the display connection: the one
// request that is open, whether a reply answers it, the pieces of a large answer, and one
// limit on the time and the size of the whole. The connection's thread feeds it what the
// server sends and does what it asks; nothing here waits or talks to the server.
//
// A request names the property its answer goes into, taken in turn from a few of ours, so a
// late answer to an earlier request (of an owner since replaced, or before our own copy) is
// told apart from the answer to this one and left alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ClipboardStore.h"

namespace platform::presenter {

// The server's atoms, as Xlib hands them.
using AtomId = unsigned long;

struct ClipboardAtoms {
  AtomId targets = 0;
  AtomId utf8 = 0;
  AtomId textPlain = 0;
  AtomId string = 0;
  AtomId png = 0;
  AtomId incr = 0;
  // The properties answers are asked into, used in turn; at least one.
  std::vector<AtomId> properties;
};

class CClipboardTransfer {
 public:
  using Clock = std::chrono::steady_clock;
  // The names of atoms, looked up in one batch (one round trip however many there are).
  using NameLookup = std::function<std::vector<std::string>(const std::vector<AtomId>&)>;

  static constexpr std::chrono::milliseconds kLongestTransfer{5000};
  static constexpr std::size_t kLongestContent = 64u * 1024 * 1024;
  // Offers past this many in one TARGETS list are not looked at: no program offers so many
  // formats, and each would cost a name.
  static constexpr std::size_t kMostTargets = 1024;

  struct Request {
    AtomId target = 0;
    AtomId property = 0;
    unsigned long time = 0;
  };
  // What the connection does next after a reply or a piece.
  struct Step {
    bool ask = false;  // send `request`
    Request request;
    bool delivered = false;  // `items` are the other program's content
    std::vector<platform::ui::ClipboardItem> items;
  };

  CClipboardTransfer(ClipboardAtoms atoms, NameLookup names, std::size_t longestContent = kLongestContent);

  // Another program took the selection: its TARGETS are asked for. The limit on the whole
  // transfer starts now, and no answer or piece extends it.
  Request AskTargets(unsigned long time, Clock::time_point now);
  // Nothing is asked any more (no owner, or our own copy replaced the content).
  void Cancel();
  bool IsAsking() const { return m_asked != 0; }
  // The format the content being taken will have (known once the TARGETS came), else 0.
  UINT IncomingFormat() const { return m_asked != 0 && m_asked != m_atoms.targets ? m_format : 0; }
  // The property whose new values are pieces of the answer, while pieces are awaited; else 0.
  AtomId PieceProperty() const { return m_incoming ? m_property : 0; }
  // Gives the transfer up once past its limit; whether it was.
  bool GiveUpIfLate(Clock::time_point now);
  // Milliseconds until the limit (at least 1), or -1 with nothing asked.
  int MillisecondsLeft(Clock::time_point now) const;

  // Whether a reply (SelectionNotify for our window and the selection) answers the open
  // request: the same target, and the property asked for (or none, at the time asked).
  bool Answers(AtomId target, AtomId property, unsigned long time) const;
  // The reply that answers: none (`property` 0), or what the property held and its type.
  Step Reply(AtomId property, AtomId type, const std::vector<BYTE>& bytes);
  // A new value of the piece property: a piece, or the empty one that ends the answer.
  Step Piece(const std::vector<BYTE>& bytes);

 private:
  Request Ask(AtomId target, unsigned long time);
  Step Targets(const std::vector<BYTE>& bytes);
  Step Deliver(const std::vector<BYTE>& bytes);
  AtomId ChooseTarget(const std::vector<AtomId>& offers, UINT& format);
  bool IsText(AtomId atom) const;

  ClipboardAtoms m_atoms;
  NameLookup m_names;
  std::size_t m_longestContent;
  std::size_t m_nextProperty = 0;
  AtomId m_asked = 0;
  AtomId m_property = 0;
  unsigned long m_time = 0;
  UINT m_format = 0;
  Clock::time_point m_deadline;
  bool m_incoming = false;
  std::vector<BYTE> m_incomingBytes;
};

}  // namespace platform::presenter
