// The frames that processes exchange about their windows: a request names one operation on
// one window of the receiving process, a reply carries its outcome. No pointer ever crosses:
// texts travel as bytes, windows as the receiver's own handle values.
//
// On the wire a frame is a 4-byte little-endian length followed by that many bytes; a frame
// longer than kMaxPeerFrame, or one whose bytes do not decode exactly, is malformed and the
// connection that carried it is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

constexpr std::size_t kMaxPeerFrame = 64 * 1024;
// Titles, class names and texts are cut to this many bytes before they are framed.
constexpr std::size_t kMaxPeerText = 4096;

enum class PeerOperation : std::uint8_t {
  kListWindows = 1,  // the top-level windows of the receiver
  kGetText,          // WM_GETTEXT (limit in args[0]) or CB_GETLBTEXT (index in wParam)
  kGetDlgItem,       // args[0] is the control id
  kSend,             // one of the messages the receiver serves, answered synchronously
  kPost,             // WM_CLOSE, or WM_COMMAND whose lParam is a window of the receiver
  kShowWindow,       // args[0] is the show command
  kGetLong,          // args[0] is GWL_STYLE or GWL_EXSTYLE
  kSetLong,          // args[0] the index, lParam the value
  kSetPosition,      // lParam the insert-after value, args x, y, cx, cy, flags
  kExecute,          // the text is a command for the window (WM_DDE_EXECUTE)
};

struct PeerRequest {
  PeerOperation operation = PeerOperation::kListWindows;
  std::uint32_t window = 0;
  std::uint32_t message = 0;
  std::int64_t wParam = 0;
  std::int64_t lParam = 0;
  std::int32_t args[5] = {};
  std::string text;  // kExecute's command; a longer one than kMaxPeerText does not decode
};

struct PeerWindowEntry {
  std::uint32_t window = 0;
  std::uint32_t processId = 0;
  std::uint32_t threadId = 0;
  std::string title;
  std::string className;
};

enum class PeerStatus : std::uint8_t { kDone = 0, kNoWindow = 1, kRefused = 2 };

struct PeerReply {
  PeerStatus status = PeerStatus::kDone;
  std::uint32_t lastError = 0;
  std::int64_t result = 0;
  std::uint32_t threadId = 0;  // the thread of a window the reply names (GetDlgItem)
  std::string text;
  std::vector<PeerWindowEntry> windows;
};

// The payload of a frame, without its length prefix; Encode cuts texts to kMaxPeerText and
// leaves out list entries that would take the payload past the frame limit.
std::vector<std::uint8_t> EncodePeerRequest(const PeerRequest& request);
std::vector<std::uint8_t> EncodePeerReply(const PeerReply& reply);
bool DecodePeerRequest(const std::uint8_t* data, std::size_t size, PeerRequest& request);
bool DecodePeerReply(const std::uint8_t* data, std::size_t size, PeerReply& reply);

// The length a frame's 4-byte prefix announces; false when it exceeds the limit or is zero.
bool ReadPeerFrameLength(const std::uint8_t prefix[4], std::uint32_t& length);
void AppendPeerFrameLength(std::vector<std::uint8_t>& out, std::size_t length);

}  // namespace platform::ui
