// The display clipboard's asking side against a hostile owner: the bytes are a script of what
// the server reports (an owner change, a reply with any target, property, type and content, a
// piece of a large answer, time passing). The transfer answers only its open request, keeps a
// large answer within its limit, never lets time it was given be extended by pieces, and only
// hands over content it was asking for.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntry.h"
#include "platform/presenter/ClipboardTransfer.h"
#include "platform/ui/Clipboard.h"

extern const FuzzToken kClipboardRepliesTokens[] = {"\x00\x00"sv, "\x01\x00"sv, "\x02\x00"sv, "\x03\x40"sv,
                                                    "\x05\x03\x64\x05\x02"sv, "\xFF\xFF"sv, {}};

namespace {

using platform::presenter::AtomId;
using platform::presenter::CClipboardTransfer;

// Kept small so that a short script can pass it: one piece brings at most 255 * 16 = 4080 bytes,
// and two can go over.
constexpr std::size_t kLongest = 4096;
constexpr AtomId kAtomType = 4;  // XA_ATOM
constexpr AtomId kNamedAtoms = 100;
// The names of atoms 100 and up; the first is a format this process registers.
const char* const kNames[] = {"TAVOLEX_FUZZ_FORMAT", "image/png", "", "UTF8_STRING", "TAVOLEX_OTHER"};

void Fail(const char* what) {
  std::fprintf(stderr, "clipboard-replies: %s\n", what);
  std::abort();
}

class CScript {
 public:
  CScript(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool More() const { return m_at < m_size; }
  // Past the end this gives 0, so a script cut off in the middle of a step still runs to a defined
  // end.
  unsigned Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  std::vector<BYTE> Bytes(std::size_t count) {
    // A count larger than what is left is cut to the rest, so the copy stays inside the input.
    count = std::min(count, m_size - m_at);
    std::vector<BYTE> bytes(m_data + m_at, m_data + m_at + count);
    m_at += count;
    return bytes;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

// Stands in for the server's name lookup: atom 101 gives "image/png", while atoms below 100 or
// past the table give an empty name. The answer has one name per atom, in the same order.
std::vector<std::string> Names(const std::vector<AtomId>& atoms) {
  std::vector<std::string> names;
  for (AtomId atom : atoms) {
    const AtomId index = atom - kNamedAtoms;
    names.emplace_back(atom >= kNamedAtoms && index < std::size(kNames) ? kNames[index] : "");
  }
  return names;
}

// A TARGETS list as Xlib hands it: one unsigned long per atom.
std::vector<BYTE> TargetList(CScript& script) {
  std::vector<BYTE> bytes;
  for (unsigned count = script.Byte() % 16; count > 0; --count) {
    const AtomId atom = script.Byte();
    const auto* raw = reinterpret_cast<const BYTE*>(&atom);
    bytes.insert(bytes.end(), raw, raw + sizeof atom);
  }
  return bytes;
}

void Check(const CClipboardTransfer& transfer, const CClipboardTransfer::Step& step, bool fromPieces) {
  // Properties 10 to 13 are the ones handed to the transfer when it is built.
  if (step.ask && (step.request.target == 0 || step.request.property < 10 || step.request.property > 13))
    Fail("asked for nothing, or into a property not ours");
  if (step.ask != transfer.IsAsking() && step.ask) Fail("asked and then not waiting for the answer");
  // The flag and the items must agree: this fails when both say nothing came, and also when items
  // arrive without the flag.
  if (step.delivered == step.items.empty()) Fail("delivered nothing, or content not said to be delivered");
  for (const auto& item : step.items) {
    if (item.format == 0) Fail("content without a format");
    // The limit is checked only for content that came in pieces, and only for formats numbered
    // above CF_DIBV5.
    if (fromPieces && item.format > CF_DIBV5 && item.bytes.size() > kLongest) Fail("pieces past the limit were kept");
  }
  if (transfer.PieceProperty() != 0 && !transfer.IsAsking()) Fail("pieces awaited with nothing asked");
}

}  // namespace

void FuzzClipboardReplies(const std::uint8_t* data, std::size_t size) {
  // Registered once per process and kept, since the fuzzer calls this function again for each
  // input.
  static const UINT registered = RegisterClipboardFormatA(kNames[0]);
  CClipboardTransfer transfer({1, 2, 3, 31, 101, 6, {10, 11, 12, 13}}, Names, kLongest);
  CScript script(data, size);
  // Time is invented and moves only in step 3, so the same input gives the same run.
  auto now = CClipboardTransfer::Clock::time_point{};
  auto askedAt = now;
  // Follows the latest request from AskTargets or Reply, so that the script can answer it
  // correctly without knowing its numbers.
  CClipboardTransfer::Request open{};
  while (script.More()) {
    switch (script.Byte() % 6) {
      case 0:
        open = transfer.AskTargets(script.Byte(), now);
        // Set only when a transfer starts, so later replies and pieces do not push back the limit
        // checked in step 3.
        askedAt = now;
        break;
      case 1: {
        const unsigned target = script.Byte();
        const unsigned property = script.Byte();
        // Target bytes below 128 echo the open request, so about half the replies get through; the
        // others are taken literally as a wrong target. The property works alike, with 255 turned
        // into 0.
        const AtomId asked = target < 128 ? open.target : target;
        const AtomId into = property < 128 ? open.property : property == 255 ? 0 : property;
        const unsigned long time = script.Byte() < 200 ? open.time : 7;
        const unsigned kind = script.Byte() % 4;
        // Types 6 and 2 are also among the atoms the transfer was built with; the last kind takes
        // any byte as the type.
        const AtomId type = kind == 0 ? 6 : kind == 1 ? kAtomType : kind == 2 ? 2 : script.Byte();
        const std::vector<BYTE> bytes = kind == 1 ? TargetList(script) : script.Bytes(script.Byte() * 8);
        // A reply that does not match the open request is dropped before it can reach Reply.
        if (!transfer.Answers(asked, into, time)) break;
        if (asked != open.target) Fail("answered a target not asked for");
        const CClipboardTransfer::Step step = transfer.Reply(into, type, bytes);
        if (step.ask) open = step.request;
        Check(transfer, step, false);
        break;
      }
      case 2: {
        // Pieces are fed in only while the transfer names a property for them.
        if (transfer.PieceProperty() == 0) break;
        const CClipboardTransfer::Step step = transfer.Piece(script.Bytes(script.Byte() * 16));
        Check(transfer, step, true);
        break;
      }
      case 3:
        // One step advances the clock by up to 255 * 40 = 10200 ms.
        now += std::chrono::milliseconds(script.Byte() * 40);
        transfer.GiveUpIfLate(now);
        // Runs right after GiveUpIfLate, so a transfer that has reached the limit must have ended
        // by now, however many pieces came.
        if (transfer.IsAsking() && now - askedAt >= CClipboardTransfer::kLongestTransfer)
          Fail("a transfer outlived its limit");
        // The extra millisecond leaves room for rounding up.
        if (transfer.MillisecondsLeft(now) > CClipboardTransfer::kLongestTransfer.count() + 1)
          Fail("more time left than one transfer has");
        break;
      case 4:
        transfer.Cancel();
        if (transfer.IsAsking() || transfer.IncomingFormat() != 0) Fail("still asking once cancelled");
        break;
      default:
        // While asking, the announced format may be 0 for none yet, the registered one, CF_DIB or
        // CF_UNICODETEXT.
        if (transfer.IsAsking() && transfer.IncomingFormat() != 0 && transfer.IncomingFormat() != registered &&
            transfer.IncomingFormat() != CF_DIB && transfer.IncomingFormat() != CF_UNICODETEXT)
          Fail("content announced in a format nobody offered");
        break;
    }
  }
}
