/*
 * Turns requests and replies into byte payloads and back. FrameWriter appends fields to a vector
 * and FrameReader takes them from a bounded buffer. The fields carry no tags, so each decoder must
 * read exactly the order and widths its encoder writes, and a change to one needs the same change
 * to the other. Decoding stops at the first field that does not fit and succeeds only when every
 * byte has been used. The length prefix is not part of a payload and is handled by the last two
 * functions.
 */
#include "platform/ui/PeerFrame.h"

namespace platform::ui {

namespace {

// Keeps a reference, so the vector must outlive the writer; bytes go after whatever it already
// holds.
class FrameWriter {
 public:
  explicit FrameWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
  void U8(std::uint8_t value) { m_out.push_back(value); }
  // Shifting gives the same bytes on any host: 0x1234 is written as 34 12 00 00.
  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) m_out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void I64(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) m_out.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  void Text(const std::string& text) {
    // A 5000-byte text is written as length 4096 and its first 4096 bytes, so the length always
    // matches what follows.
    const std::size_t length = text.size() < kMaxPeerText ? text.size() : kMaxPeerText;
    U32(static_cast<std::uint32_t>(length));
    m_out.insert(m_out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }

 private:
  std::vector<std::uint8_t>& m_out;
};

// Does not own the bytes. Every read checks Remaining() before it advances, so m_position never
// passes m_size and the subtraction cannot wrap.
class FrameReader {
 public:
  FrameReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool U8(std::uint8_t& value) {
    if (Remaining() < 1) return false;
    value = m_data[m_position++];
    return true;
  }
  bool U32(std::uint32_t& value) {
    if (Remaining() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_data[m_position++]) << (8 * i);
    return true;
  }
  bool I32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!U32(bits)) return false;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  bool I64(std::int64_t& value) {
    if (Remaining() < 8) return false;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(m_data[m_position++]) << (8 * i);
    value = static_cast<std::int64_t>(bits);
    return true;
  }
  bool Text(std::string& text) {
    std::uint32_t length = 0;
    // The announced length is checked against the bytes really left before any are touched.
    if (!U32(length) || length > kMaxPeerText || length > Remaining()) return false;
    text.assign(reinterpret_cast<const char*>(m_data + m_position), length);
    m_position += length;
    return true;
  }
  std::size_t Remaining() const { return m_size - m_position; }
  bool AtEnd() const { return m_position == m_size; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
};

// Must name the highest enumerator: an operation added after kExecute is refused by
// DecodePeerRequest until this changes.
constexpr std::uint8_t kLastOperation = static_cast<std::uint8_t>(PeerOperation::kExecute);
constexpr std::uint8_t kLastStatus = static_cast<std::uint8_t>(PeerStatus::kRefused);
// Smallest possible list entry: three numbers and two empty texts.
constexpr std::size_t kMinimumEntryBytes = 5 * 4;

void EncodeEntry(FrameWriter& writer, const PeerWindowEntry& entry) {
  writer.U32(entry.window);
  writer.U32(entry.processId);
  writer.U32(entry.threadId);
  writer.Text(entry.title);
  writer.Text(entry.className);
}

}  // namespace

std::vector<std::uint8_t> EncodePeerRequest(const PeerRequest& request) {
  std::vector<std::uint8_t> out;
  FrameWriter writer(out);
  writer.U8(static_cast<std::uint8_t>(request.operation));
  writer.U32(request.window);
  writer.U32(request.message);
  writer.I64(request.wParam);
  writer.I64(request.lParam);
  for (std::int32_t arg : request.args) writer.U32(static_cast<std::uint32_t>(arg));
  writer.Text(request.text);
  return out;
}

bool DecodePeerRequest(const std::uint8_t* data, std::size_t size, PeerRequest& request) {
  FrameReader reader(data, size);
  std::uint8_t operation = 0;
  // Operations start at 1, so a zero byte is malformed. On any false return the request may be
  // partly filled and must not be used.
  if (!reader.U8(operation) || operation == 0 || operation > kLastOperation) return false;
  request.operation = static_cast<PeerOperation>(operation);
  if (!reader.U32(request.window) || !reader.U32(request.message) || !reader.I64(request.wParam) ||
      !reader.I64(request.lParam))
    return false;
  for (std::int32_t& arg : request.args)
    if (!reader.I32(arg)) return false;
  return reader.Text(request.text) && reader.AtEnd();
}

std::vector<std::uint8_t> EncodePeerReply(const PeerReply& reply) {
  std::vector<std::uint8_t> out;
  FrameWriter writer(out);
  writer.U8(static_cast<std::uint8_t>(reply.status));
  writer.U32(reply.lastError);
  writer.I64(reply.result);
  writer.U32(reply.threadId);
  writer.Text(reply.text);
  // How many entries fit is known only after the loop, so four bytes are reserved here and
  // overwritten at the end.
  const std::size_t countAt = out.size();
  writer.U32(0);
  std::uint32_t count = 0;
  for (const PeerWindowEntry& entry : reply.windows) {
    // Encoded apart first, so its size is known before it is added and no entry is ever cut in
    // half.
    std::vector<std::uint8_t> bytes;
    FrameWriter entryWriter(bytes);
    EncodeEntry(entryWriter, entry);
    // Stops at the first entry that does not fit, so the peer gets an unbroken start of the list.
    // The part before the entries is at most 4121 bytes and always fits.
    if (out.size() + bytes.size() > kMaxPeerFrame) break;
    out.insert(out.end(), bytes.begin(), bytes.end());
    ++count;
  }
  // Must use the byte order of U32, which reads it back.
  for (int i = 0; i < 4; ++i) out[countAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
  return out;
}

bool DecodePeerReply(const std::uint8_t* data, std::size_t size, PeerReply& reply) {
  FrameReader reader(data, size);
  std::uint8_t status = 0;
  if (!reader.U8(status) || status > kLastStatus) return false;
  reply.status = static_cast<PeerStatus>(status);
  std::uint32_t count = 0;
  if (!reader.U32(reply.lastError) || !reader.I64(reply.result) || !reader.U32(reply.threadId) ||
      !reader.Text(reply.text) || !reader.U32(count))
    return false;
  // Bounds the count before reserve: with 40 bytes left at most 2 entries are possible, so a count
  // of a million fails here instead of allocating memory.
  if (count > reader.Remaining() / kMinimumEntryBytes) return false;
  reply.windows.clear();
  reply.windows.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PeerWindowEntry entry;
    if (!reader.U32(entry.window) || !reader.U32(entry.processId) || !reader.U32(entry.threadId) ||
        !reader.Text(entry.title) || !reader.Text(entry.className))
      return false;
    reply.windows.push_back(std::move(entry));
  }
  return reader.AtEnd();
}

bool ReadPeerFrameLength(const std::uint8_t prefix[4], std::uint32_t& length) {
  length = 0;
  // The prefix 00 00 01 00 gives 65536, the largest length accepted; 01 00 01 00 is one too many.
  for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(prefix[i]) << (8 * i);
  return length != 0 && length <= kMaxPeerFrame;
}

// Writes the low 32 bits and checks no limit; that is left to the caller.
void AppendPeerFrameLength(std::vector<std::uint8_t>& out, std::size_t length) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
}

}  // namespace platform::ui
