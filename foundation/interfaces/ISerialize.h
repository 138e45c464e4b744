// Every persistent object of the project model stores itself into and restores itself from
// plain byte buffers through this interface.
//
// Save: given no buffer, return the bytes the record needs and write nothing; given a buffer,
// write the record and return the bytes written (a saver that finds the capacity too small
// returns 0 and writes nothing). Load: the data points at the object's record inside a larger
// buffer and the length runs to that buffer's end; return the bytes consumed so the caller
// can step to the next record, or 0 / -1 when the record is refused.
#pragma once

#include "platform/win/WinTypes.h"

namespace COM_INTERFACE_EX {

class ISerialize {
 public:
  virtual ~ISerialize() = default;
  virtual int Load(const BYTE* /*data*/, UINT /*length*/) { return 0; }
  virtual int Save(BYTE* /*out*/, UINT /*capacity*/) { return 0; }
};

}  // namespace COM_INTERFACE_EX
