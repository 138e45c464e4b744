/*
 * Runs one clipboard transfer as a small state machine. AskTargets asks for the list of offered
 * formats, and Reply turns that list into a second request for the chosen one. The content then
 * comes whole through Reply, or in pieces through Piece after an INCR reply, and Deliver turns it
 * into clipboard items. Cancel returns to the idle state, where m_asked is 0; both requests run
 * under the one deadline set at the start.
 */
#include "platform/presenter/ClipboardTransfer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/presenter/SystemClipboard.h"
#include "platform/presenter/X11Clipboard.h"
#include "platform/ui/Clipboard.h"

namespace platform::presenter {

using platform::ui::ClipboardItem;

CClipboardTransfer::CClipboardTransfer(ClipboardAtoms atoms, NameLookup names, std::size_t longestContent)
    : m_atoms(std::move(atoms)), m_names(std::move(names)), m_longestContent(longestContent) {
  // Ask indexes this list and takes a remainder by its size, so it must not be empty.
  if (m_atoms.properties.empty()) m_atoms.properties.push_back(0);
}

CClipboardTransfer::Request CClipboardTransfer::AskTargets(unsigned long time, Clock::time_point now) {
  Cancel();
  m_deadline = now + kLongestTransfer;
  return Ask(m_atoms.targets, time);
}

CClipboardTransfer::Request CClipboardTransfer::Ask(AtomId target, unsigned long time) {
  m_asked = target;
  m_property = m_atoms.properties[m_nextProperty];
  // Cancel leaves this index alone, so the next request moves on to another property: with three,
  // 0, 1, 2, then 0 again.
  m_nextProperty = (m_nextProperty + 1) % m_atoms.properties.size();
  m_time = time;
  return {m_asked, m_property, m_time};
}

void CClipboardTransfer::Cancel() {
  m_asked = 0;
  m_property = 0;
  m_format = 0;
  m_incoming = false;
  m_incomingBytes.clear();
  m_incomingBytes.shrink_to_fit();
}

bool CClipboardTransfer::GiveUpIfLate(Clock::time_point now) {
  if (m_asked == 0 || now < m_deadline) return false;
  Cancel();
  return true;
}

int CClipboardTransfer::MillisecondsLeft(Clock::time_point now) const {
  if (m_asked == 0) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - now).count();
  // The cast drops fractions, so 1 is added: 0.4 ms left gives 1, and a wait of that length does
  // not end before the deadline. The result lies from 1 to 5001.
  return static_cast<int>(std::clamp<long long>(left + 1, 1, kLongestTransfer.count() + 1));
}

bool CClipboardTransfer::Answers(AtomId target, AtomId property, unsigned long time) const {
  if (m_asked == 0 || m_incoming || target != m_asked) return false;
  // A refusal carries no property, so the request time has to tell it from a refusal of an earlier
  // request.
  return property == 0 ? time == m_time : property == m_property;
}

CClipboardTransfer::Step CClipboardTransfer::Reply(AtomId property, AtomId type, const std::vector<BYTE>& bytes) {
  if (property == 0) {
    Cancel();
    return {};
  }
  // Very large content comes in pieces: taking (deleting) the INCR property asked for the
  // first; the pieces arrive as new values of the property.
  if (type == m_atoms.incr) {
    if (m_asked == m_atoms.targets) {
      Cancel();
      return {};
    }
    m_incoming = true;
    m_incomingBytes.clear();
    return {};
  }
  if (m_asked == m_atoms.targets) return Targets(bytes);
  return Deliver(bytes);
}

CClipboardTransfer::Step CClipboardTransfer::Piece(const std::vector<BYTE>& bytes) {
  if (!m_incoming) return {};
  // Deliver calls Cancel, which clears m_incomingBytes, so the pieces are moved out before it gets
  // a reference to them.
  if (bytes.empty()) return Deliver(std::exchange(m_incomingBytes, {}));
  // The bytes held do not exceed the limit, so the subtraction cannot wrap. With a limit of 10 and
  // 7 held, a piece of 3 fits and one of 4 cancels the transfer.
  if (bytes.size() > m_longestContent - m_incomingBytes.size()) {
    Cancel();
    return {};
  }
  m_incomingBytes.insert(m_incomingBytes.end(), bytes.begin(), bytes.end());
  return {};
}

// The list holds one atom per unsigned long, as Xlib hands 32-bit items.
CClipboardTransfer::Step CClipboardTransfer::Targets(const std::vector<BYTE>& bytes) {
  // Division drops a trailing partial atom: with 8-byte longs, 20 bytes give two.
  std::vector<AtomId> offers(std::min(bytes.size() / sizeof(AtomId), kMostTargets));
  for (std::size_t i = 0; i < offers.size(); ++i) std::memcpy(&offers[i], bytes.data() + i * sizeof(AtomId), sizeof(AtomId));
  UINT format = 0;
  const AtomId target = ChooseTarget(offers, format);
  const unsigned long time = m_time;
  // Cancel zeroes m_format but keeps the deadline, so the format is stored after Ask and the
  // content shares the time limit.
  Cancel();
  if (target == 0) return {};
  Step step;
  step.ask = true;
  step.request = Ask(target, time);
  m_format = format;
  return step;
}

bool CClipboardTransfer::IsText(AtomId atom) const {
  return atom == m_atoms.utf8 || atom == m_atoms.textPlain || atom == m_atoms.string;
}

// Our own formats first (copied controls from another of our processes), then a picture,
// then text.
AtomId CClipboardTransfer::ChooseTarget(const std::vector<AtomId>& offers, UINT& format) {
  std::vector<AtomId> unknown;
  for (AtomId offer : offers)
    if (offer != 0 && !IsText(offer) && offer != m_atoms.targets && offer != m_atoms.png) unknown.push_back(offer);
  // names[i] is read as the name of unknown[i], and the binary search below needs this sorted
  // order.
  std::sort(unknown.begin(), unknown.end());
  unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
  const std::vector<std::string> names = unknown.empty() || !m_names ? std::vector<std::string>() : m_names(unknown);
  for (AtomId offer : offers) {
    const auto at = std::lower_bound(unknown.begin(), unknown.end(), offer);
    if (at == unknown.end() || *at != offer) continue;
    const std::size_t index = static_cast<std::size_t>(at - unknown.begin());
    if (index >= names.size() || names[index].empty()) continue;
    if (const UINT known = platform::ui::FindClipboardFormat(names[index])) {
      format = known;
      return offer;
    }
  }
  format = CF_DIB;
  if (std::find(offers.begin(), offers.end(), m_atoms.png) != offers.end()) return m_atoms.png;
  format = CF_UNICODETEXT;
  for (AtomId text : {m_atoms.utf8, m_atoms.textPlain, m_atoms.string})
    if (text != 0 && std::find(offers.begin(), offers.end(), text) != offers.end()) return text;
  format = 0;
  return 0;
}

CClipboardTransfer::Step CClipboardTransfer::Deliver(const std::vector<BYTE>& bytes) {
  // Cancel zeroes m_format, so it is copied first.
  const UINT format = m_format;
  Cancel();
  Step step;
  if (format == CF_DIB) {
    std::vector<BYTE> dib = DibOfPng(bytes.data(), bytes.size());
    if (!dib.empty()) step.items.push_back({CF_DIB, std::move(dib)});
  } else if (format == CF_UNICODETEXT) {
    step.items = ClipboardItemsOfText(std::string(bytes.begin(), bytes.end()));
  } else if (format != 0) {
    step.items.push_back({format, bytes});
  }
  // A picture that yields no DIB leaves the list empty, and the step then reports nothing
  // delivered.
  step.delivered = !step.items.empty();
  return step;
}

}  // namespace platform::presenter
