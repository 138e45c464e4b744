// Every object that contributes to the panel's download package compiles itself through this
// interface, with the same size convention as ISerialize::Save. Besides its main record an
// object can carry up to ten extra compiled parts (one record per sub-item, for example); the
// part data belong to the caller, which allocates and frees them.
#pragma once

#include "platform/win/WinTypes.h"

namespace COM_INTERFACE_EX {

class ICompile {
 public:
  static constexpr UINT kMaxParts = 10;

  ICompile() = default;
  ICompile(const ICompile&) = delete;
  ICompile& operator=(const ICompile&) = delete;
  virtual ~ICompile();

  virtual int Compile(BYTE* /*out*/, UINT /*capacity*/) { return 0; }
  virtual int PreCompile(int /*pass*/) { return 0; }
  // Replaces the part table with an empty one of min(count, 10) entries; returns that count.
  virtual int SetPartCount(UINT count);
  virtual void SetPart(UINT index, BYTE* data, UINT size);
  virtual int GetPartCount();
  // Leaves both outputs unchanged for an index outside the table.
  virtual void GetPart(UINT index, BYTE*& data, UINT& size);

 private:
  struct tagPartTable {
    UINT count = 0;
    BYTE* data[kMaxParts] = {};
    UINT size[kMaxParts] = {};
  };

  tagPartTable* m_pParts = nullptr;

 protected:
  // Kept for the compiler's own use; the interface never reads it. Last, so that a model
  // class's first four-byte member fills the room after it (the project holds hundreds of
  // thousands of model objects).
  int m_nCompileTag = 0;
};

}  // namespace COM_INTERFACE_EX
