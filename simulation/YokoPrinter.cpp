/*
 * Gathers a ticket's bytes in memory and sends nothing itself: the text and command calls all add
 * at m_length through Append, which alone checks the room left. Clear starts the next ticket.
 */
#include "simulation/YokoPrinter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr BYTE kYokoEscape = 0x1B;
constexpr BYTE kYokoBoldMode = 0x08;
constexpr BYTE kYokoUnderlineMode = 0x80;

}  // namespace

// Any type but kType gives null, so test the result before use.
std::unique_ptr<CPrintersBase> CreatePrinter(int type) {
  if (type == CYokoPrinter::kType) return std::make_unique<CYokoPrinter>();
  return nullptr;
}

void CYokoPrinter::Clear() {
  std::memset(m_buffer, 0, sizeof m_buffer);
  m_length = 0;
}

void CYokoPrinter::Append(const BYTE* bytes, int count) {
  // With 1275 bytes used, 5 of an 8-byte command are copied; a full buffer gives 0 and copies
  // nothing.
  const int fits = std::min(count, kBufferSize - m_length);
  if (fits <= 0) return;
  std::memcpy(m_buffer + m_length, bytes, static_cast<std::size_t>(fits));
  m_length += fits;
}

void CYokoPrinter::AddText(LPCSTR text, int alignment, bool bold, bool underline) {
  const BYTE mode = static_cast<BYTE>((bold ? kYokoBoldMode : 0) | (underline ? kYokoUnderlineMode : 0));
  // 1B 40 resets the printer's modes, so it must precede alignment and mode. Bold with underline
  // gives 88.
  const BYTE commands[] = {kYokoEscape, 0x40, kYokoEscape, 0x61, static_cast<BYTE>(std::clamp(alignment, 0, 2)), kYokoEscape, 0x21,
                           mode};
  Append(commands, sizeof commands);
  // Null text still leaves the eight command bytes.
  if (text != nullptr) Append(reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)));
}

void CYokoPrinter::LineFeed(int count) {
  for (int i = 0; i < count; ++i) AppendByte(0x0A);
}

void CYokoPrinter::AppendSTSP(int value) {
  const BYTE command[] = {kYokoEscape, '#', '#', 'S', 'T', 'S', 'P', static_cast<BYTE>(value)};
  Append(command, sizeof command);
}

void CYokoPrinter::AppendSTDP(int value) {
  const BYTE command[] = {kYokoEscape, '#', '#', 'S', 'T', 'D', 'P', static_cast<BYTE>(std::clamp(value, 0, 39))};
  Append(command, sizeof command);
}

// Points into this object: later calls change the bytes, and it dies with the printer.
const BYTE* CYokoPrinter::GetBuffer(int& length) const {
  length = m_length;
  return m_buffer;
}
