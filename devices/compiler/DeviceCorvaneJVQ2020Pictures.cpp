// The screens' pictures placed into their screen blocks with their offsets written into the
// header and the control records, and the font section built from the rasterised glyphs.
#include <cstring>

#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/PackageBytes.h"
#include "foundation/common/FileHelpers.h"
#include "project/ControlBase.h"
#include "project/ScreenBase.h"

namespace {

// Adds pictures to the current screen's block and writes where they landed into the screen header
// and the control records, and builds the panel's font section. CompileControlImages runs from
// EndScreen, when the records already exist: it walks the shared image list, asks FindPictureSlot
// for the field that belongs to a picture, has AddImageData place the bytes and patches offset and
// length into the record. CompileFonts works apart from the screens: it gathers a font table and
// glyph data in a section of its own, compresses that and adds it to the package.
constexpr UINT kBackPictureOffset = 4;
// Two bytes of magic, one each for width and height, two for bytes per glyph, two for the glyph
// count, four for the length and four for the offset: 16 in all.
constexpr UINT kFontEntrySize = 16;
// Zero can mark a missing field because byte 0 of a record holds its kind, so no length is ever
// kept there.
constexpr UINT kNoLength = 0;

// Where one picture of a control goes: in the main record (part -1) or in an extra part, the
// offset field and, when the slot has one, the length field.
struct tagPictureSlot {
  int part;
  UINT offsetField;
  UINT lengthField;  // kNoLength: the slot holds the offset only
};

// Returns true so that the cases below can fill the slot and report success in one expression.
bool Slot(tagPictureSlot& slot, int part, UINT offsetField, UINT lengthField) {
  slot = {part, offsetField, lengthField};
  return true;
}

// The usual slot in the main record: the offset, then the length in the next four bytes.
bool Pair(tagPictureSlot& slot, UINT offsetField) { return Slot(slot, -1, offsetField, offsetField + 4); }

// The slot a control type keeps picture `key` in; false when the type has none for it.
bool FindPictureSlot(CControlBase* control, int key, const BYTE* record, UINT recordLength, tagPictureSlot& slot) {
  // The fields returned here must match the layouts the record builders write; a new control type
  // or a moved field has to be changed in both places.
  const int type = control->GetType();
  const int items = control->GetItemCount();
  switch (type) {
    case 8:
      if (key == 1) return Pair(slot, 36);
      if (key == 2) return Pair(slot, 44);
      return false;
    case 9: case 12: case 15: case 17: case 28:
      return Pair(slot, key == 0 ? 36 : 44);
    case 10:
      return key == 0 && Pair(slot, 36);
    case 13: case 14:
      if (items <= 0) return false;
      // With a single item each key lands in the first slot.
      if (items == 1 || key == 0) return Pair(slot, 36);
      if (key == 1) return Pair(slot, 60);
      return key == 2 && Pair(slot, 72);
    case 19: case 34:
      return Pair(slot, 36);
    case 16: case 25: case 26: case 31: {
      if (key == 0) return Pair(slot, 36);
      // Byte 44 holds the index of the last item, so keys 1 to count + 1 are items. Key 1 goes to
      // 56, the list's first item, and key 3 to 72. A record too short for the field gives -1,
      // which lets no item key through.
      const int count = recordLength >= 46 ? GetPackageU16(record + 44) : -1;
      return key >= 1 && key <= count + 1 && Slot(slot, -1, 48 + 8 * static_cast<UINT>(key), kNoLength);
    }
    case 18: case 29:
      // State k has its offset at 40 + 12k and its length four bytes on: state 2 uses 64 and 68.
      return key >= 0 && key < items && Slot(slot, -1, 40 + 12 * static_cast<UINT>(key), 44 + 12 * static_cast<UINT>(key));
    case 20: case 24:
      if (key == 0) return Pair(slot, 12);
      // Key 0 belongs to the main record and key k to extra part k - 1, at the same offsets there.
      return key < items && Slot(slot, key - 1, 12, 16);
    case 21:
      if (key == 0) return Pair(slot, 12);
      // Later pictures have an offset only, packed four bytes apart: key 1 at 48, key 2 at 52.
      return Slot(slot, -1, 44 + 4 * static_cast<UINT>(key), kNoLength);
    case 22:
      if (key == 0) return Pair(slot, 12);
      return Slot(slot, -1, 92 + 4 * static_cast<UINT>(key), kNoLength);
    case 23: case 33: {
      if (key == 0) return Pair(slot, 12);
      if (key >= items) return false;
      // A dynamic scale part keeps its picture further back than the other parts, so the field
      // depends on the part's kind.
      const UINT field = control->GetExtraPartKind(key - 1) == CDeviceCorvaneJVQ2020::kDynamicScalePart ? 60 : 12;
      return Slot(slot, key - 1, field, field + 4);
    }
    case 32:
      if (items < 2 || key == 0) return Pair(slot, 36);
      if (key == 1) return Pair(slot, 64);
      return key == 2 && Pair(slot, 76);
    case 35:
      return Pair(slot, key == 0 ? 36 : key == 1 ? 44 : 52);
    case 36:
      if (key == 0) return Pair(slot, 36);
      return key == 1 && Pair(slot, 44);
    case 38:
      return Pair(slot, 60);
    default:
      return false;
  }
}

// A slot is written only where its record has room for it: a picture the record has no
// field for is left out rather than written over the next record.
bool Fits(const tagPictureSlot& slot, UINT length) {
  // A field ending exactly at the record's end still fits: offset 36 needs a length of at least
  // 40.
  if (slot.offsetField + 4 > length) return false;
  return slot.lengthField == kNoLength || slot.lengthField + 4 <= length;
}

}  // namespace

void CDeviceCorvaneJVQ2020::CompileControlImages(CScreenBase* screen) {
  if (!m_pScreenNodes) return;
  CCompileExImageMG& images = CCompileExImageMG::GetInstance();
  // The image list is shared by the screens and walked once for each, so the walk has to start
  // over here.
  images.ResetIterator();
  CCompileExImageMG::tagImageNode* entry = nullptr;
  CScreenBase* source = nullptr;
  CControlBase* control = nullptr;
  int key = 0;
  CString path;
  BYTE* data = nullptr;
  UINT length = 0;
  while (images.NextEntry(&entry, &source, &control, &key, &path, &data, &length)) {
    // An entry without a control is a screen's background picture; its place goes into the screen
    // header.
    if (!control) {
      if (!source || source != screen) continue;
      DWORD offset = 0, placed = 0;
      if (AddImageData(entry, key, path, data, length, &offset, &placed)) {
        PutPackageU32(m_screenHeader + kBackPictureOffset, offset);
        PutPackageU32(m_screenHeader + kBackPictureOffset + 4, placed);
      }
      continue;
    }
    // Skips controls of other screens and those whose record was not placed, since CompileControl
    // clears the record pointer first.
    if (control->GetOwnerScreen() != screen || !control->GetCompiledRecord()) continue;
    tagPictureSlot slot{};
    if (!FindPictureSlot(control, key, control->GetCompiledRecord(), control->GetCompiledRecordLength(), slot)) continue;
    BYTE* record = control->GetCompiledRecord();
    UINT recordLength = control->GetCompiledRecordLength();
    if (slot.part >= 0) {
      // Cleared first, so that a part the control does not have ends at the null check below.
      record = nullptr;
      recordLength = 0;
      control->GetPart(static_cast<UINT>(slot.part), record, recordLength);
    }
    // Tested before AddImageData, so a picture with no field to point at it takes no room in the
    // block.
    if (!record || !Fits(slot, recordLength)) continue;
    DWORD offset = 0, placed = 0;
    if (!AddImageData(entry, key, path, data, length, &offset, &placed)) continue;
    PutPackageU32(record + slot.offsetField, offset);
    if (slot.lengthField != kNoLength) PutPackageU32(record + slot.lengthField, placed);
    // A page button shows its one picture in both of its states.
    if (control->GetType() == 10 && recordLength >= 52) {
      PutPackageU32(record + 44, offset);
      PutPackageU32(record + 48, placed);
    }
  }
}

UINT CDeviceCorvaneJVQ2020::AddImageData(CCompileExImageMG::tagImageNode* entry, int key, LPCSTR path, BYTE* data,
                                         UINT length, DWORD* offset, DWORD* placedLength) {
  if (!m_pScreenNodes) return 0;
  // A picture file goes before the bytes in memory; when it cannot be read, the entry's own data
  // is used instead. Pictures from files are not entered in m_placed, so they are not shared.
  if (path && *path && FileExists(path)) {
    BYTE* bytes = nullptr;
    if (ReadFileMapped(path, bytes, TRUE, 0)) {
      const UINT size = GetFileLength(path);
      m_pScreenNodes->PadTo(static_cast<WORD>(kPictureAlignment));
      const UINT at = m_pScreenNodes->AddNode(kPictureNode, key, bytes, size, 1);
      if (offset) *offset = at;
      if (placedLength) *placedLength = size;
      return size;
    }
  }
  // Entries with the same bytes share them: the bytes go into the block once and every
  // sharer points there.
  const void* owner = entry && entry->pDataOwner ? static_cast<const void*>(entry->pDataOwner) : entry;
  BYTE* ownerData = entry && entry->pDataOwner ? entry->pDataOwner->pData : data;
  const UINT ownerLength = entry && entry->pDataOwner ? entry->pDataOwner->nLength : length;
  if (!ownerData || !ownerLength) return 0;
  if (const auto placed = owner ? m_placed.find(owner) : m_placed.end(); placed != m_placed.end()) {
    if (offset) *offset = placed->second.offset;
    if (placedLength) *placedLength = placed->second.length;
    return placed->second.length;
  }
  // Padding comes before the node, so the offset returned is already aligned.
  m_pScreenNodes->PadTo(static_cast<WORD>(kPictureAlignment));
  const UINT at = m_pScreenNodes->AddNode(kPictureNode, key, ownerData, ownerLength, 0);
  if (owner) m_placed.emplace(owner, tagPlacedPicture{at, ownerLength});
  if (offset) *offset = at;
  if (placedLength) *placedLength = ownerLength;
  return ownerLength;
}

// Returns the compressed size of the section; offsets inside the font table count from the start
// of the section, not of the package.
int CDeviceCorvaneJVQ2020::CompileFonts() {
  if (!m_pSystemBlock) return 0;
  CCompileExASCIIFontMG& fonts = CCompileExASCIIFontMG::GetInstance();
  CCompileExDataMG section;
  const int count = fonts.CountFonts(1);
  if (count > 0) {
    // Three fonts need 4 + 48 = 52 bytes. The table starts zeroed, so an entry that is not reached
    // stays empty.
    const UINT tableLength = 4 + kFontEntrySize * static_cast<UINT>(count);
    BYTE* table = new BYTE[tableLength]();
    PutPackageU32(table, static_cast<DWORD>(count));
    // The table is added before the glyphs so that it opens the section, and is filled in
    // afterwards through the same pointer.
    section.AddNode(kFontTableNode, 0, table, tableLength, 1);
    fonts.ResetIterator();
    CCompileExASCIIFontMG::CompileFontMGNode* node = nullptr;
    int entry = 0;
    while (entry < count && fonts.NextFont(&node)) {
      // Skipped fonts use up no table entry; entry only advances for a font that is written.
      if (!node || !node->m_bUsed) continue;
      BYTE* at = table + 4 + kFontEntrySize * static_cast<UINT>(entry++);
      PutPackageU16(at, node->m_wMagic);
      at[2] = node->m_nGlyphWidth;
      at[3] = node->m_nGlyphHeight;
      PutPackageU16(at + 4, node->m_wBytesPerGlyph);
      PutPackageU16(at + 6, node->m_wGlyphCount);
      UINT glyphs = node->m_wGlyphCount;
      if (node->m_bDigitsOnly)
        glyphs = node->m_bPercent ? CCompileExASCIIFontMG::kPercentGlyphs : CCompileExASCIIFontMG::kDigitGlyphs;
      // The digit sets are sent with their fixed count, but never more than was rendered.
      DWORD glyphLength = static_cast<DWORD>(node->m_wBytesPerGlyph) * glyphs;
      // If 512 bytes are asked for and 400 were rendered, 400 are sent; without data the length is
      // 0.
      if (glyphLength > node->m_dwDataLength || !node->m_pData) glyphLength = node->m_pData ? node->m_dwDataLength : 0;
      const UINT glyphOffset = section.AddNode(kFontNode, 0, node->m_pData, glyphLength, 0);
      PutPackageU32(at + 8, glyphLength);
      PutPackageU32(at + 12, glyphOffset);
    }
  }
  const UINT length = section.GetTotalLength();
  auto plain = std::make_unique<BYTE[]>(length ? length : 1);
  UINT packedLength = 0;
  std::unique_ptr<BYTE[]> packed;
  // Compressed only when the whole image was written; otherwise packed stays null and its stored
  // length is 0.
  if (length && section.WriteImage(plain.get(), length) == length) packed = CompressLzo(plain.get(), length, packedLength);
  BYTE* system = m_pSystemBlock.get();
  PutPackageU32(system + kFontPackedOffset, packed ? packedLength : 0);
  PutPackageU32(system + kFontLengthOffset, length);
  // Both lengths are written before this return, so a project without compiled fonts has them at
  // zero and adds no node.
  if (!length) return 0;
  BYTE* stored = packed.release();
  const UINT offset = CCompileExDataMG::GetInstance().AddNode(kFontNode, 0, stored, stored ? packedLength : 0, 1);
  PutPackageU32(system + kFontOffset, offset);
  return static_cast<int>(stored ? packedLength : 0);
}
