/*
 * Writes and reads the project's tagged nodes, a 16-byte header followed by a payload. Save asks
 * SavePayload for the size first and then for the bytes, in a fixed tag order. Load reads a
 * header, lets LoadNode hand the payload to the titles or the cover page, and moves on by the
 * number of bytes LoadNode reports.
 */
#include "project/PrjSaveNodesMG.h"

#include <cstring>
#include <vector>

#include "datafeatures/HistoryTitleExtraMG.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace {

constexpr WORD kTagsInFileOrder[] = {CPrjSaveNodesMG::kHistoryTitlesTag, CPrjSaveNodesMG::kCloudCoverTag};

bool ReadHeader(COMMON_EX::CByteReader& reader, ProjectNodeHeader& header) {
  return reader.ReadU32(header.magic) && reader.ReadU16(header.tag) && reader.ReadBytes(header.zero, 6) &&
         reader.ReadU32(header.length);
}

}  // namespace

int CPrjSaveNodesMG::SavePayload(WORD tag, BYTE* out, UINT capacity) {
  if (!m_pProject) return 0;
  if (tag == kHistoryTitlesTag) {
    CHistoryTitleExtraMG* titles = m_pProject->GetHistoryTitleExtraMG();
    return titles ? titles->Save(out, capacity) : 0;
  }
  // Asked before the screen is fetched, because GetCloudCoverScreen makes a cover page when there
  // is none, and saving would then add one.
  if (!m_pProject->HasCloudCover()) return 0;
  CScreenBase* cover = m_pProject->GetCloudCoverScreen();
  return cover ? cover->Save(out, capacity) : 0;
}

int CPrjSaveNodesMG::Save(BYTE* out, UINT capacity) {
  std::size_t position = 0;
  std::vector<BYTE> payload;
  for (WORD tag : kTagsInFileOrder) {
    const int size = SavePayload(tag, nullptr, 0);
    if (size <= 0) continue;
    // Without a buffer the sizes are added up: payloads of 40 and 100 bytes give 56 + 116 = 172.
    if (!out) {
      position += kHeaderSize + static_cast<std::size_t>(size);
      continue;
    }
    payload.assign(static_cast<std::size_t>(size), 0);
    const int written = SavePayload(tag, payload.data(), static_cast<UINT>(payload.size()));
    if (written <= 0) continue;
    // Earlier nodes passed this same test, so position does not exceed capacity and the
    // subtraction does not wrap. A node that does not fit makes the whole save return 0.
    if (capacity - position < kHeaderSize + static_cast<std::size_t>(written)) return 0;
    COMMON_EX::CByteWriter writer(out + position, capacity - position);
    writer.WriteU32(kMagic);
    writer.WriteU16(tag);
    writer.WriteZeros(6);
    writer.WriteU32(static_cast<DWORD>(written));
    writer.WriteBytes(payload.data(), static_cast<std::size_t>(written));
    position += writer.Size();
  }
  return static_cast<int>(position);
}

int CPrjSaveNodesMG::LoadNode(const ProjectNodeHeader& header, const BYTE* payload, UINT available) {
  // Checked before the payload is passed on, so a loader is not given a length beyond the data.
  const bool whole = header.length <= available;
  if (!whole || !m_pProject) return static_cast<int>(kHeaderSize);
  if (header.tag == kHistoryTitlesTag) {
    if (CHistoryTitleExtraMG* titles = m_pProject->GetHistoryTitleExtraMG()) titles->Load(payload, header.length);
    return static_cast<int>(kHeaderSize + header.length);
  }
  if (header.tag != kCloudCoverTag) return static_cast<int>(kHeaderSize);
  CScreenBase* cover = m_pProject->GetCloudCoverScreen();
  if (!cover || cover->Load(payload, header.length) < 0) return -1;
  return static_cast<int>(kHeaderSize + header.length);
}

int CPrjSaveNodesMG::Load(const BYTE* data, UINT length) {
  COMMON_EX::CByteReader reader(data, length);
  while (reader.Remaining() >= kHeaderSize) {
    const std::size_t start = reader.Position();
    ProjectNodeHeader header{};
    ReadHeader(reader, header);
    // The header has been read by now, so the saved start is returned to leave these bytes
    // unconsumed.
    if (header.magic != kMagic) return static_cast<int>(start);
    const int used = LoadNode(header, data + reader.Position(), static_cast<UINT>(reader.Remaining()));
    if (used < 0) return static_cast<int>(start);
    // The count runs from the header's start: a node at 0 with a 40-byte payload uses 56, and the
    // next header is read at 56. Fewer than 16 remaining bytes end the loop unread.
    reader.Seek(start + static_cast<std::size_t>(used));
  }
  return static_cast<int>(reader.Position());
}
