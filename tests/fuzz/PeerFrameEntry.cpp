// Frames from another process about its windows: a 4-byte length, then a request or a
// reply. Whatever decodes must encode back to the same bytes and stay within the frame cap.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "platform/ui/PeerFrame.h"

extern const FuzzToken kPeerFrameTokens[] = {"\x01"sv, "\x04"sv, "\x00\x10\x00\x00"sv, "\xFF\xFF\xFF\xFF"sv, {}};

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "peer frame: %s\n", what);
  std::abort();
}

}  // namespace

void FuzzDecodePeerFrame(const std::uint8_t* data, std::size_t size) {
  using namespace platform::ui;
  if (size < 4) return;
  std::uint32_t length = 0;
  if (!ReadPeerFrameLength(data, length)) return;
  const std::uint8_t* payload = data + 4;
  const std::size_t available = size - 4 < length ? size - 4 : length;
  PeerRequest request;
  if (DecodePeerRequest(payload, available, request)) {
    const std::vector<std::uint8_t> again = EncodePeerRequest(request);
    Require(again.size() == available && std::equal(again.begin(), again.end(), payload), "request round trip");
  }
  PeerReply reply;
  if (DecodePeerReply(payload, available, reply)) {
    const std::vector<std::uint8_t> again = EncodePeerReply(reply);
    Require(again.size() <= kMaxPeerFrame, "reply over the cap");
    Require(again.size() == available && std::equal(again.begin(), again.end(), payload), "reply round trip");
  }
}
