// A ticket printer on a serial line, as the simulated panel's automatic alarm printing drives
// it: commands and text are gathered in a buffer that is then sent whole. `CreatePrinter`
// makes the printer of a print set's type (1 is the only one).
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

class CPrintersBase {
 public:
  CPrintersBase() = default;
  CPrintersBase(const CPrintersBase&) = delete;
  CPrintersBase& operator=(const CPrintersBase&) = delete;
  virtual ~CPrintersBase() = default;

  virtual void BeginPrint() {}
  virtual void EndPrint() {}
  virtual void Clear() = 0;
  // Alignment 0 left, 1 centre, 2 right.
  virtual void AddText(LPCSTR text, int alignment, bool bold, bool underline) = 0;
  virtual void LineFeed(int count) = 0;
  virtual void AppendSTSP(int value) = 0;
  virtual void AppendSTDP(int value) = 0;
  virtual const BYTE* GetBuffer(int& length) const = 0;
};

// The printer of a print set's type; none for a type no printer has.
std::unique_ptr<CPrintersBase> CreatePrinter(int type);
