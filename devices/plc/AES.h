// The block decipher of PLC documentation files: AES-128 with no chaining and no padding,
// block by block in place.
#pragma once

#include <cstddef>

#include "platform/win/WinTypes.h"

class AES {
 public:
  static constexpr std::size_t kKeySize = 16;
  static constexpr std::size_t kBlockSize = 16;

  // The key schedule of a 16-byte key.
  explicit AES(const BYTE* key);
  ~AES();
  AES(const AES&) = delete;
  AES& operator=(const AES&) = delete;

  // Deciphers in place every whole 16-byte block inside `length`; a partial block at the end
  // stays as it is (the caller rounds the length up only where the buffer holds the block).
  // FALSE when the cipher could not run.
  BOOL Decrypt(BYTE* data, std::size_t length);
  // The other direction, for files this system writes itself.
  BOOL Encrypt(BYTE* data, std::size_t length);

 private:
  BOOL Run(BYTE* data, std::size_t length, int encrypt);

  BYTE m_key[kKeySize] = {};
};
