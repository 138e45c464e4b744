// The micro-printer of print type 1: ESC/POS-style commands into a 1280-byte buffer. What
// does not fit is cut off: a ticket is never written past its buffer.
#pragma once

#include "simulation/PrintersBase.h"

class CYokoPrinter : public CPrintersBase {
 public:
  static constexpr int kType = 1;
  static constexpr int kBufferSize = 1280;

  CYokoPrinter() = default;

  void Clear() override;
  // Initialise (1B 40), alignment (1B 61 n, n clamped to 0..2), print mode (1B 21 m: 08 bold,
  // 80 underline), then the text without its terminator.
  void AddText(LPCSTR text, int alignment, bool bold, bool underline) override;
  void LineFeed(int count) override;
  // 1B "##STSP" and the value's low byte.
  void AppendSTSP(int value) override;
  // 1B "##STDP" and the value clamped to 0..39.
  void AppendSTDP(int value) override;
  const BYTE* GetBuffer(int& length) const override;

 private:
  void Append(const BYTE* bytes, int count);
  void AppendByte(BYTE value) { Append(&value, 1); }

  BYTE m_buffer[kBufferSize] = {};
  int m_length = 0;
};
