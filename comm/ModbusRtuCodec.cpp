#include "comm/ModbusRtuCodec.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The one-byte request and expected lengths bound every frame and reply to 255 bytes; these
// are the largest counts whose frames still fit.
constexpr int kMaxCoilRead = 1984;         // reply ceil(1984 / 8) + 5 = 253
constexpr int kMaxRegisterRead = 124;      // reply 2 x 124 + 5 = 253; function 94: 2 x 124 + 7
constexpr int kMaxCoilWrite = 1968;        // frame ceil(1968 / 8) + 9 = 255
constexpr int kMaxRegisterWrite = 123;     // frame 2 x 123 + 9 = 255
constexpr int kMaxReadWriteWrite = 121;    // function 23: frame 2 x 121 + 13 = 255
constexpr int kMaxPanelBlockWrite = 122;   // functions 95 and 98: frame 2 x 122 + 11 = 255
constexpr int kCrcSize = 2;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

WORD HostWordAt(const BYTE* data, int index) {
  WORD value;
  std::memcpy(&value, data + 2 * index, sizeof value);
  return value;
}

void StoreHostWord(BYTE* data, int index, WORD value) { std::memcpy(data + 2 * index, &value, sizeof value); }

WORD BigEndianWordAt(const BYTE* data, int offset) {
  return static_cast<WORD>(data[offset] << 8 | data[offset + 1]);
}

class FrameWriter {
 public:
  explicit FrameWriter(BYTE* frame) : m_frame(frame) {}

  void Byte(int value) { m_frame[m_length++] = static_cast<BYTE>(value); }
  void Word(DWORD value) {
    Byte(value >> 8 & 0xFF);
    Byte(value & 0xFF);
  }
  // The panel's 32-bit addresses: the low word first, each word high byte first.
  void LongAddress(DWORD value) {
    Word(value & 0xFFFF);
    Word(value >> 16);
  }
  void HostWords(const BYTE* data, int count) {
    for (int i = 0; i < count; ++i) Word(HostWordAt(data, i));
  }
  void Bytes(const BYTE* data, int count) {
    std::memcpy(m_frame + m_length, data, static_cast<std::size_t>(count));
    m_length += count;
  }
  int Length() const { return m_length; }

 private:
  BYTE* m_frame;
  int m_length = 0;
};

// Writes the body after station and function; returns the expected reply length, or 0 when
// the request cannot be built.
int WriteRequestBody(tagModbusRequest& request, FrameWriter& writer) {
  const int readCount = request.readCount;
  const int writeCount = request.writeCount;
  const bool hasData = request.writeData != nullptr;
  switch (request.function) {
    case 1:
    case 2:
      if (!InRange(readCount, 1, kMaxCoilRead)) return 0;
      writer.Word(request.readAddress);
      writer.Word(readCount);
      return (readCount + 7) / 8 + 5;
    case 3:
    case 4:
    case 90:
    case 92:
    case 96:
    case 100:
      if (!InRange(readCount, 1, kMaxRegisterRead)) return 0;
      writer.Word(request.readAddress);
      writer.Word(readCount);
      return 2 * readCount + 5;
    case 5: {
      // The count field carries the coil value; the reply echoes what was sent, so the field
      // keeps the sent value for the check.
      const WORD sent = writeCount != 0 ? 0xFF00 : 0x0000;
      request.writeCount = sent;
      writer.Word(request.writeAddress);
      writer.Word(sent);
      return 8;
    }
    case 6:
    case 97:
    case 99:
      if (!hasData) return 0;
      writer.Word(request.writeAddress);
      writer.Word(HostWordAt(request.writeData, 0));
      return 8;
    case 15: {
      if (!hasData || !InRange(writeCount, 1, kMaxCoilWrite)) return 0;
      const int byteCount = (writeCount + 7) / 8;
      writer.Word(request.writeAddress);
      writer.Word(writeCount);
      writer.Byte(byteCount);
      writer.Bytes(request.writeData, byteCount);
      return 8;
    }
    case 16:
    case 91:
    case 93:
    case 101:
      if (!hasData || !InRange(writeCount, 1, kMaxRegisterWrite)) return 0;
      writer.Word(request.writeAddress);
      writer.Word(writeCount);
      writer.Byte(2 * writeCount);
      writer.HostWords(request.writeData, writeCount);
      return request.function == 91 || request.function == 93 ? 7 : 8;
    case 23:
      if (!hasData || !InRange(writeCount, 1, kMaxReadWriteWrite) || readCount > kMaxRegisterRead) return 0;
      writer.Word(request.readAddress);
      writer.Word(readCount);
      writer.Word(request.writeAddress);
      writer.Word(writeCount);
      writer.Byte(2 * writeCount);
      writer.HostWords(request.writeData, writeCount);
      return 2 * readCount + 5;
    case 94:
      if (!InRange(readCount, 1, kMaxRegisterRead)) return 0;
      writer.LongAddress(request.readAddress);
      writer.Byte(0);
      writer.Byte(readCount);
      return 2 * readCount + 7;
    case 95:
    case 98:
      if (!hasData || !InRange(writeCount, 1, kMaxPanelBlockWrite)) return 0;
      writer.LongAddress(request.writeAddress);
      writer.Byte(0);
      writer.Byte(writeCount);
      writer.Byte(2 * writeCount);
      writer.HostWords(request.writeData, writeCount);
      return 10;
    default:
      return 0;
  }
}

void UnpackRegisters(const BYTE* from, BYTE* destination, int count) {
  for (int i = 0; i < count; ++i) StoreHostWord(destination, i, BigEndianWordAt(from, 2 * i));
}

// Checks the reply's body against the request and unpacks it; true when the reply is accepted.
bool CheckReplyBody(tagModbusRequest& request) {
  const BYTE* reply = request.frame;
  BYTE* destination = request.readDestination;
  const int readCount = request.readCount;
  switch (request.function) {
    case 1:
    case 2: {
      const int byteCount = (readCount + 7) / 8;
      if (reply[2] != byteCount) return false;
      if (destination) std::memcpy(destination, reply + 3, static_cast<std::size_t>(byteCount));
      return true;
    }
    case 3:
    case 4:
    case 23:
    case 92:
    case 93:
    case 100:
      if (reply[2] != 2 * readCount) return false;
      if (destination) UnpackRegisters(reply + 3, destination, readCount);
      return true;
    case 90:
    case 96:
      // The panel's identification and status blocks keep the panel's own byte order.
      if (reply[2] != 2 * readCount) return false;
      if (destination) std::memcpy(destination, reply + 3, static_cast<std::size_t>(2 * readCount));
      return true;
    case 94:
      if (reply[6] != 2 * readCount) return false;
      if (destination) UnpackRegisters(reply + 7, destination, readCount);
      return true;
    case 5:
    case 15:
    case 16:
    case 91:
    case 101:
      return BigEndianWordAt(reply, 2) == static_cast<WORD>(request.writeAddress) &&
             BigEndianWordAt(reply, 4) == request.writeCount;
    case 6:
    case 97:
    case 99:
      return request.writeData && BigEndianWordAt(reply, 2) == static_cast<WORD>(request.writeAddress) &&
             BigEndianWordAt(reply, 4) == HostWordAt(request.writeData, 0);
    case 95:
    case 98:
      // The panel answers a block write with its own check value; the caller compares it, so
      // the reply is handed over but not accepted here.
      if (destination) StoreHostWord(destination, 0, BigEndianWordAt(reply, 6));
      return false;
    default:
      return false;
  }
}

}  // namespace

namespace {

// The eight shifts of one byte, worked out once, and the same byte followed by one to seven
// zero bytes: the package's screen blocks run to hundreds of kilobytes each, and eight bytes
// at a time take a fraction of the lookups one at a time does.
struct tagCrcTable {
  WORD entries[8][256];
  constexpr tagCrcTable() : entries() {
    for (int value = 0; value < 256; ++value) {
      WORD crc = static_cast<WORD>(value);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<WORD>(crc >> 1 ^ 0xA001) : static_cast<WORD>(crc >> 1);
      entries[0][value] = crc;
    }
    for (int zeros = 1; zeros < 8; ++zeros)
      for (int value = 0; value < 256; ++value) {
        const WORD previous = entries[zeros - 1][value];
        entries[zeros][value] = static_cast<WORD>(previous >> 8 ^ entries[0][previous & 0xFF]);
      }
  }
};

constexpr tagCrcTable kCrcTable;

}  // namespace

namespace {

WORD TableCrc16(WORD crc, const BYTE* data, int length) {
  const auto& t = kCrcTable.entries;
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    const BYTE* d = data + i;
    crc = static_cast<WORD>(t[7][(crc ^ d[0]) & 0xFF] ^ t[6][(crc >> 8 ^ d[1]) & 0xFF] ^ t[5][d[2]] ^ t[4][d[3]] ^
                            t[3][d[4]] ^ t[2][d[5]] ^ t[1][d[6]] ^ t[0][d[7]]);
  }
  for (; i < length; ++i) crc = static_cast<WORD>(crc >> 8 ^ t[0][(crc ^ data[i]) & 0xFF]);
  return crc;
}

#if defined(__x86_64__)
// Blocks of the package run to hundreds of kilobytes. With carry-less multiplication, 16 bytes
// at a time are folded forward by a fixed distance (multiplied by x^d modulo the polynomial)
// onto the bytes that follow, which leaves 16 bytes with the same remainder as everything
// before them; the tables finish those and the tail.
//
// Bytes are loaded little-endian, so bit i of a 64-bit half stands for x^(63 - i) (the CRC's
// bit order), and the product of two such halves comes out one place short: the constant for
// a fold by d bits of the half that stands d + 64 bits ahead is x^(d + 63) mod P, and of the
// other x^(d - 1) mod P. Each has degree below 16 and sits in the top bits of its word.
struct tagFoldConstants {
  std::uint64_t by128[2];
  std::uint64_t by512[2];
};

// x^power mod (x^16 + x^15 + x^2 + 1), the reflected 0xA001, in the top 16 bits of a word in
// the CRC's bit order.
std::uint64_t FoldConstant(int power) {
  std::uint32_t remainder = 1;  // normal bit order: bit k is x^k
  for (int i = 0; i < power; ++i) {
    remainder <<= 1;
    if (remainder & 0x10000) remainder ^= 0x18005;
  }
  std::uint64_t reflected = 0;
  for (int k = 0; k < 16; ++k)
    if (remainder >> k & 1) reflected |= std::uint64_t{1} << (63 - k);
  return reflected;
}

const tagFoldConstants& FoldConstants() {
  static const tagFoldConstants constants{{FoldConstant(128 + 63), FoldConstant(128 - 1)},
                                          {FoldConstant(512 + 63), FoldConstant(512 - 1)}};
  return constants;
}

[[gnu::target("pclmul,sse2")]] inline __m128i Fold(__m128i block, __m128i constants, __m128i next) {
  const __m128i ahead = _mm_clmulepi64_si128(block, constants, 0x00);  // low half × first constant
  const __m128i behind = _mm_clmulepi64_si128(block, constants, 0x11);  // high half × second
  return _mm_xor_si128(_mm_xor_si128(ahead, behind), next);
}

[[gnu::target("pclmul,sse2")]] WORD FoldedCrc16(const BYTE* data, int length) {
  const tagFoldConstants& k = FoldConstants();
  const __m128i by128 = _mm_set_epi64x(static_cast<long long>(k.by128[1]), static_cast<long long>(k.by128[0]));
  const __m128i by512 = _mm_set_epi64x(static_cast<long long>(k.by512[1]), static_cast<long long>(k.by512[0]));
  auto load = [&](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
  // The initial 0xFFFF is the same as the first two bytes inverted and a start from zero.
  __m128i lanes[4] = {_mm_xor_si128(load(0), _mm_cvtsi32_si128(0xFFFF)), load(16), load(32), load(48)};
  int at = 64;
  for (; at + 64 <= length; at += 64)
    for (int lane = 0; lane < 4; ++lane) lanes[lane] = Fold(lanes[lane], by512, load(at + 16 * lane));
  __m128i folded = Fold(Fold(Fold(lanes[0], by128, lanes[1]), by128, lanes[2]), by128, lanes[3]);
  for (; at + 16 <= length; at += 16) folded = Fold(folded, by128, load(at));
  BYTE rest[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), folded);
  return TableCrc16(TableCrc16(0, rest, 16), data + at, length - at);
}

// The same sixteen lanes at a time, four to a 64-byte register, folded 256 bytes forward
// (a fold by d bits takes the constants of d, lane by lane, as above); the four registers are
// then folded onto each other and their four lanes onto one another as the narrow fold does.
// Where the processor multiplies whole 64-byte registers this reads several times faster.
[[gnu::target("pclmul,sse2,avx512f,vpclmulqdq")]] inline __m512i WideFold(__m512i block, __m512i constants, __m512i next) {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(block, constants, 0x00),
                                   _mm512_clmulepi64_epi128(block, constants, 0x11), next, 0x96);  // a ^ b ^ c
}

[[gnu::target("pclmul,sse2,avx512f,vpclmulqdq")]] inline __m512i WideConstants(std::uint64_t ahead, std::uint64_t behind) {
  const long long a = static_cast<long long>(ahead), b = static_cast<long long>(behind);
  return _mm512_set_epi64(b, a, b, a, b, a, b, a);
}

[[gnu::target("pclmul,sse2,avx512f,vpclmulqdq")]] WORD WideFoldedCrc16(const BYTE* data, int length) {
  static const std::uint64_t by2048[2] = {FoldConstant(2048 + 63), FoldConstant(2048 - 1)};
  const tagFoldConstants& k = FoldConstants();
  const __m512i far = WideConstants(by2048[0], by2048[1]);
  const __m512i near = WideConstants(k.by512[0], k.by512[1]);
  const BYTE* at = data;
  const BYTE* const end = data + length;
  __m512i lanes[4] = {_mm512_xor_si512(_mm512_loadu_si512(at), _mm512_zextsi128_si512(_mm_cvtsi32_si128(0xFFFF))),
                      _mm512_loadu_si512(at + 64), _mm512_loadu_si512(at + 128), _mm512_loadu_si512(at + 192)};
  for (at += 256; end - at >= 256; at += 256)
    for (int lane = 0; lane < 4; ++lane) lanes[lane] = WideFold(lanes[lane], far, _mm512_loadu_si512(at + 64 * lane));
  const __m512i whole = WideFold(WideFold(WideFold(lanes[0], near, lanes[1]), near, lanes[2]), near, lanes[3]);
  const __m128i by128 = _mm_set_epi64x(static_cast<long long>(k.by128[1]), static_cast<long long>(k.by128[0]));
  BYTE quarters[64];
  _mm512_storeu_si512(quarters, whole);
  auto quarter = [&quarters](int index) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(quarters + 16 * index)); };
  __m128i folded = quarter(0);
  for (int index = 1; index < 4; ++index) folded = Fold(folded, by128, quarter(index));
  for (; end - at >= 16; at += 16) folded = Fold(folded, by128, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
  BYTE rest[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), folded);
  return TableCrc16(TableCrc16(0, rest, 16), at, static_cast<int>(end - at));
}

bool HasCarrylessMultiply() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return has;
}

bool HasWideCarrylessMultiply() {
  static const bool has = HasCarrylessMultiply() && __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("vpclmulqdq");
  return has;
}
#endif

}  // namespace

WORD ModbusCrc16(const BYTE* data, int length) {
#if defined(__x86_64__)
  if (length >= 256 && HasWideCarrylessMultiply()) return WideFoldedCrc16(data, length);
  if (length >= 64 && HasCarrylessMultiply()) return FoldedCrc16(data, length);
#endif
  return TableCrc16(0xFFFF, data, length < 0 ? 0 : length);
}

BYTE ModbusAppendCrc(BYTE* frame, int length) {
  if (length < kCrcSize) return 0;
  const WORD crc = ModbusCrc16(frame, length - kCrcSize);
  frame[length - 2] = static_cast<BYTE>(crc & 0xFF);
  frame[length - 1] = static_cast<BYTE>(crc >> 8);
  return static_cast<BYTE>(crc >> 8);
}

bool ModbusCheckCrc(const BYTE* frame, int length) {
  if (length < kCrcSize) return false;
  const WORD crc = ModbusCrc16(frame, length - kCrcSize);
  return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

BYTE ModbusBuildRequest(tagModbusRequest& request) {
  request.requestLength = 0;
  FrameWriter writer(request.frame);
  writer.Byte(request.station);
  writer.Byte(request.function);
  const int expected = WriteRequestBody(request, writer);
  if (expected == 0) {
    request.expectedLength = 0;
    request.state = kModbusStateRefused;
    return 0;
  }
  const int length = writer.Length() + kCrcSize;
  request.requestLength = static_cast<BYTE>(length);
  request.expectedLength = static_cast<BYTE>(expected);
  request.state = kModbusStateBuilt;
  return ModbusAppendCrc(request.frame, length);
}

void ModbusParseReply(tagModbusRequest& request) {
  request.state = kModbusStateExamined;
  request.requestLength = 0;
  request.expectedLength = 0;
  // A reply of another station, or of another function (an exception reply among them), is
  // never unpacked: a peer must not fill a register read with the bytes of a coil reply.
  if (request.frame[0] != request.station || request.frame[1] != request.function) return;
  if (!CheckReplyBody(request)) return;
  request.state = kModbusStateAccepted;
  if (request.successCounter) ++*request.successCounter;
}

WORD ScrambleBlock(BYTE* destination, const BYTE* source, WORD length, const WORD keys[2]) {
  const WORD crc = ModbusCrc16(source, length);
  for (int i = 0; i < length / 2; ++i) {
    const WORD word = static_cast<WORD>(static_cast<WORD>(HostWordAt(source, i) + keys[0]) ^ keys[1]);
    destination[2 * i] = static_cast<BYTE>(word >> 8);
    destination[2 * i + 1] = static_cast<BYTE>(word & 0xFF);
  }
  return crc;
}
