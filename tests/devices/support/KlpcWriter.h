// Makes PLC documentation files for tests: records nested as the PLC package nests them, LZW
// codes as the reader expects them, enciphered with the document key.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/plc/AES.h"
#include "devices/plc/KLPLC_FileLoad.h"
#include "devices/plc/MemoryNoteManager.h"

namespace klpc_test {

using Bytes = std::vector<BYTE>;

inline void PutU32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// {tag, length, elementSize, payload}.
inline Bytes Record(std::uint32_t tag, const Bytes& payload, std::uint32_t elementSize = 1) {
  Bytes out;
  PutU32(out, tag);
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  PutU32(out, elementSize);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes IntRecord(std::uint32_t tag, std::int32_t value) {
  Bytes payload;
  PutU32(payload, static_cast<std::uint32_t>(value));
  return Record(tag, payload, 4);
}

// A 264-byte note record with an ASCII (or UTF-16 code unit) text.
inline Bytes NoteRecordBytes(std::int32_t area, std::int32_t index, const std::u16string& text) {
  tagMemoryNote note;
  note.area = area;
  note.index = index;
  for (std::size_t i = 0; i < text.size() && i + 1 < tagMemoryNote::kTextUnits; ++i)
    note.text[i] = static_cast<WCHAR>(text[i]);
  Bytes out(sizeof note);
  std::memcpy(out.data(), &note, sizeof note);
  return out;
}

// A note member: the element index and the record.
inline Bytes Note(std::int32_t area, std::int32_t index, const std::u16string& text) {
  return Record(1, Join({IntRecord(0, index), Record(1, NoteRecordBytes(area, index, text), 264)}));
}

inline Bytes Area(std::int32_t code, std::initializer_list<Bytes> notes) {
  Bytes payload = IntRecord(0, code);
  for (const Bytes& note : notes) payload.insert(payload.end(), note.begin(), note.end());
  return Record(0, payload);
}

inline Bytes AnnotationTable(std::initializer_list<Bytes> areas) { return Record(2, Join(areas)); }

// The LZW codes of `data`: the longest known string each time, with the dictionary grown
// exactly as the reader grows it, so that every code is known when it is read.
inline Bytes LzwEncode(const Bytes& data) {
  Bytes out;
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  std::unordered_map<std::uint64_t, std::uint32_t> known;  // prefix code << 8 | byte
  std::uint32_t highest = 256;
  std::uint64_t bits = 0;
  int bitCount = 0;
  auto emit = [&](std::uint32_t code) {
    int width = 0;
    for (std::uint32_t h = highest; h != 0; h >>= 1) ++width;
    bits |= static_cast<std::uint64_t>(code) << bitCount;
    bitCount += width;
    while (bitCount >= 8) {
      out.push_back(static_cast<BYTE>(bits));
      bits >>= 8;
      bitCount -= 8;
    }
  };
  std::uint32_t previous = 0;
  std::size_t at = 0;
  while (at < data.size()) {
    std::uint32_t code = data[at] + 1u;
    std::size_t length = 1;
    while (at + length < data.size()) {
      auto next = known.find((static_cast<std::uint64_t>(code) << 8) | data[at + length]);
      if (next == known.end()) break;
      code = next->second;
      ++length;
    }
    emit(code);
    if (previous != 0) {
      const std::uint64_t key = (static_cast<std::uint64_t>(previous) << 8) | data[at];
      if (known.emplace(key, highest + 1).second) ++highest;
    }
    previous = code;
    at += length;
  }
  if (bitCount > 0) out.push_back(static_cast<BYTE>(bits));
  return out;
}

// The whole file: L, then the enciphered plaintext (N and the codes) in whole blocks.
inline Bytes EncipherFile(const Bytes& plaintext) {
  Bytes block = plaintext;
  block.resize((block.size() + AES::kBlockSize - 1) / AES::kBlockSize * AES::kBlockSize, 0);
  BYTE key[AES::kKeySize] = {};
  CKLPLC_FileLoad::ReadDocumentKey(key);
  AES(key).Encrypt(block.data(), block.size());
  Bytes out;
  PutU32(out, static_cast<std::uint32_t>(plaintext.size()));
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

inline Bytes MakeFile(const Bytes& records) { return EncipherFile(LzwEncode(records)); }

}  // namespace klpc_test
