/*
 * Converts between the bytes of a toolbar resource and a ToolbarResource. Words are put together
 * byte by byte, so neither alignment nor the machine's byte order matters.
 */
#include "platform/framework/ToolbarResource.h"

namespace platform::framework {

namespace {

constexpr WORD kToolbarVersion = 1;
constexpr std::size_t kHeaderSize = 8;

WORD WordAt(const BYTE* bytes, std::size_t offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PutWord(std::vector<BYTE>& bytes, WORD value) {
  bytes.push_back(static_cast<BYTE>(value & 0xFF));
  bytes.push_back(static_cast<BYTE>(value >> 8));
}

}  // namespace

bool ParseToolbarResource(const void* data, std::size_t size, ToolbarResource& toolbar) {
  if (!data || size < kHeaderSize) return false;
  const auto* bytes = static_cast<const BYTE*>(data);
  if (WordAt(bytes, 0) != kToolbarVersion) return false;
  const std::size_t count = WordAt(bytes, 6);
  // The size check above keeps the subtraction from wrapping, and dividing avoids an overflow: 12
  // bytes leave room for 2 commands, so a count of 3 fails. Extra bytes at the end are accepted.
  if (count > (size - kHeaderSize) / 2) return false;
  // Written only after all checks, so a failed parse leaves the caller's toolbar untouched.
  toolbar.imageWidth = WordAt(bytes, 2);
  toolbar.imageHeight = WordAt(bytes, 4);
  toolbar.commands.clear();
  for (std::size_t i = 0; i < count; ++i) toolbar.commands.push_back(WordAt(bytes, kHeaderSize + 2 * i));
  return true;
}

std::vector<BYTE> WriteToolbarResource(const ToolbarResource& toolbar) {
  std::vector<BYTE> bytes;
  PutWord(bytes, kToolbarVersion);
  PutWord(bytes, toolbar.imageWidth);
  PutWord(bytes, toolbar.imageHeight);
  PutWord(bytes, static_cast<WORD>(toolbar.commands.size()));
  for (WORD command : toolbar.commands) PutWord(bytes, command);
  return bytes;
}

}  // namespace platform::framework
