// Reply fragments of the first-generation USB driver as the reader receives them: each
// fragment is a length byte (up to 64) and that many bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FuzzEntry.h"
#include "comm/drivers/UsbReplyCollector.h"

extern const FuzzToken kUsbFragmentsTokens[] = {"\x40\x00"sv, "\x40\x80"sv, "\x05\x80"sv, "\x40\xA0"sv, "\x40\x21"sv, {}};

void FuzzCollectUsbFragments(const std::uint8_t* data, std::size_t size) {
  CUsbReplyCollector collector;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t count = std::min<std::size_t>(data[at] % 65, size - at - 1);
    ++at;
    int length = 0;
    if (collector.Add(data + at, static_cast<int>(count), length) &&
        (length < -1 || length > CUsbReplyCollector::kBufferSize - 1)) {
      std::fprintf(stderr, "usb: a reply of %d bytes\n", length);
      std::abort();
    }
    at += count;
  }
}
