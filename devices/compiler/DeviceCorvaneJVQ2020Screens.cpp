// The screen table and the screen blocks: each screen's header, control index, record slots
// with their extra parts, automatic groups and pictures, stored compressed when that pays.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileAutoGroup.h"
#include "devices/compiler/CompileAutoGroupList.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/LzoCodec.h"
#include "devices/compiler/PackageBytes.h"
#include "foundation/gui/ColorStyleBase.h"
#include "platform/win/Geometry.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace {

// Builds the screen table and one block per screen. CompileScreenTable comes first and reserves
// the entries; then for each screen BeginScreen opens an empty block, CompileControl adds the
// records of its controls, CompileScreenGroups adds the automatic groups, and EndScreen places the
// pictures, writes the block out and fills the table entry. In between, the block lives in
// m_pScreenNodes, its header in m_screenHeader and its control index in m_pControlIndex. Slots are
// handed out by a running counter, so the order of the CompileControl calls decides the index.
constexpr UINT kIndexOffset = 12;
constexpr UINT kSlotCountOffset = 16;
constexpr UINT kTagOffset = 24;
constexpr UINT kGroupFlagsOffset = 28;
constexpr UINT kGroupTableOffset = 32;
constexpr UINT kGroupCountOffset = 36;
// Four characters without a closing zero, so it is copied by size and not as a string.
constexpr char kScreenTag[4] = {'K', 'S', 'E', 'Z'};

constexpr BYTE kGroupRecordKind = 200;
constexpr WORD kConditionTag = 0x4756;  // "VG"
// Group records keep the member count and each member's slot number in single bytes.
constexpr UINT kByteLimit = 0xFF;

constexpr UINT kEntryLengthOffset = 4;
constexpr UINT kEntryPackedOffset = 8;
constexpr UINT kEntryCrcOffset = 12;
constexpr UINT kEntryCommOffset = 14;

constexpr int kPreload = 1;
constexpr int kNoLoad = 2;
constexpr int kEnglishEdit = 1;
// Each screen setting kept as a bitmap has one bit per screen, 32 bytes for 256 screens.
constexpr int kBitmapScreens = 256;

constexpr UINT kScreenNotWholeText = 12900;
constexpr UINT kGroupTooLargeText = 12902;

// One run of control types that share a record kind; both ends are included.
struct tagKindRow {
  int firstType;
  int lastType;
  BYTE kind;
};

// The rows do not overlap, so their order does not matter. Types without a row, such as 11 and 27,
// get kOtherKind.
constexpr tagKindRow kRecordKinds[] = {
    {8, 10, 4},   {12, 12, 3},  {13, 14, 5},  {15, 15, 7},  {16, 16, 6},  {17, 17, 3},  {18, 18, 13},
    {19, 19, 5},  {20, 20, 8},  {21, 21, 9},  {22, 22, 10}, {23, 23, 11}, {24, 24, 12}, {25, 25, 6},
    {26, 26, 6},  {28, 28, 7},  {29, 29, 13}, {30, 30, 14}, {31, 31, 15}, {32, 32, 16}, {33, 33, 17}, {34, 34, 5},
    {35, 35, 18}, {36, 36, 24}, {37, 37, 25}, {38, 38, 26},
};
constexpr BYTE kOtherKind = 2;

// Lowest bit first: index 10 sets bit 2 of byte 1. The caller keeps the index inside the bitmap.
void SetBit(BYTE* bitmap, int index) { bitmap[index / 8] |= static_cast<BYTE>(1u << (index % 8)); }

// Screens are counted from 1 in messages: index 2 with the name Main gives "3 (Main)", and without
// a name "3".
CString ScreenLabel(CScreenBase* screen, int index) {
  CString label;
  label.Format("%d", index + 1);
  const CString name = screen ? screen->GetPageName() : CString();
  if (!name.IsEmpty()) label += " (" + name + ")";
  return label;
}

}  // namespace

// A null control counts as type 0, which is in no row.
int CDeviceCorvaneJVQ2020::GetRecordKind(CControlBase* control) {
  const int type = control ? control->GetType() : 0;
  for (const tagKindRow& row : kRecordKinds) {
    if (type >= row.firstType && type <= row.lastType) return row.kind;
  }
  return kOtherKind;
}

void CDeviceCorvaneJVQ2020::WriteRecordHead(CControlBase* control, int kind, BYTE* record) {
  // Clears the whole head, so builders must set their own head bytes, such as the alignment in
  // byte 2, after this call.
  std::memset(record, 0, kRecordHeadSize);
  record[0] = static_cast<BYTE>(kind);
  record[1] = static_cast<BYTE>(control->GetDspPermissions());
  int x = control->GetX(), y = control->GetY(), width = control->GetWidth(), height = control->GetHeight();
  // On a vertical panel the place is turned a quarter. With a panel width of 800, a control at x
  // 100, y 50, 200 wide and 40 high gets y = 800 - 100 - 200 = 500 and x = 50, and becomes 40 wide
  // and 200 high.
  if (IsVertical()) {
    const int turnedY = static_cast<int>(GetWidth()) - x - width;
    x = control->GetY();
    y = turnedY;
    width = control->GetHeight();
    height = control->GetWidth();
  }
  PutPackageU16(record + 4, static_cast<WORD>(x));
  PutPackageU16(record + 6, static_cast<WORD>(y));
  PutPackageU16(record + 8, static_cast<WORD>(width));
  PutPackageU16(record + 10, static_cast<WORD>(height));
}

int CDeviceCorvaneJVQ2020::CompileScreenTable(CScreensList* list) {
  if (!m_pSystemBlock) return 0;
  const int count = list ? list->GetScreenCount() : 0;
  BYTE* block = m_pSystemBlock.get();
  PutPackageU16(block + kScreenCountOffset, static_cast<WORD>(count));
  m_wScreenCommWords = 0;
  // BeginScreen adds one first, so the first screen gets index 0.
  m_nScreenIndex = -1;
  const UINT length = kScreenEntrySize * static_cast<UINT>(count);
  m_pScreenTable = std::make_unique<BYTE[]>(length ? length : 1);
  // The screen table counts as part of the package header, so the header size grows by it.
  PutPackageU16(block + kHeaderSizeOffset, static_cast<WORD>(GetPackageU16(block + kHeaderSizeOffset) + length));
  // The table goes in still empty and WriteScreenEntry fills it screen by screen, so
  // m_pScreenTable must stay alive until the package is written.
  const UINT offset = CCompileExDataMG::GetInstance().AddNode(kScreenTableNode, 0, m_pScreenTable.get(), length, 0);
  PutPackageU32(block + kScreenTableOffset, offset);
  return static_cast<int>(length);
}

int CDeviceCorvaneJVQ2020::BeginScreen(CScreenBase* screen) {
  if (!m_pSystemBlock) return 0;
  ForgetScreenBlocks();
  CCompileExCommunicationFactory::GetInstance().RemoveGroups(CCompileExCommunicationFactory::kScreen);
  m_pScreenNodes.reset();
  m_pControlIndex.reset();
  // Offsets of shared pictures count from the start of the old block and mean nothing in the new
  // one.
  m_placed.clear();
  ++m_nScreenIndex;
  m_wScreenCommWords = 0;
  m_wBitAreaEnd = 0;

  m_pScreenNodes = std::make_unique<CCompileExDataMG>();
  std::memset(m_screenHeader, 0, sizeof m_screenHeader);
  PutPackageU16(m_screenHeader, kScreenMagic);
  PutPackageU16(m_screenHeader + 2, ColorTo565(screen ? screen->GetBackColor() : 0));
  // The slot count is fixed before any control is compiled; AddRecordSlot turns down records
  // beyond it, so CountCompileItems has to include the extra parts.
  m_nSlotCount = screen ? screen->CountCompileItems() : 0;
  PutPackageU16(m_screenHeader + kSlotCountOffset, static_cast<WORD>(m_nSlotCount));
  std::memcpy(m_screenHeader + kTagOffset, kScreenTag, sizeof kScreenTag);
  // Header and index are added first, with ownership left to this object, and completed later by
  // the slots, groups and pictures. They must stay in place until EndScreen writes the block.
  m_pScreenNodes->AddNode(kScreenHeaderNode, m_nScreenIndex, m_screenHeader, kScreenHeaderSize, 0);
  if (m_nSlotCount > 0) {
    const UINT length = 4 * static_cast<UINT>(m_nSlotCount);
    // Four bytes per slot, ten slots giving 40. Zeroed, so a slot that gets no record holds offset
    // 0.
    m_pControlIndex = std::make_unique<BYTE[]>(length);
    const UINT offset = m_pScreenNodes->AddNode(kIndexNode, 0, m_pControlIndex.get(), length, 0);
    PutPackageU32(m_screenHeader + kIndexOffset, offset);
  }
  // AddRecordSlot counts up before it uses the number, so the first record takes slot 0.
  m_nControlCounter = -1;
  return static_cast<int>(kScreenHeaderSize + 4 * static_cast<UINT>(m_nSlotCount));
}

// Returns the length of the main record only; extra parts are compiled even when there is no main
// record.
int CDeviceCorvaneJVQ2020::CompileControl(CControlBase* control) {
  if (!m_pSystemBlock || !m_pScreenNodes || !control) return 0;
  MapConditionAddress(control);
  // Drops the pointer left from an earlier compile. If no record is placed this time,
  // CompileControlImages finds none and passes the control by.
  control->SetCompiledRecord(nullptr, 0);
  tagRecord record;
  // The type only chooses the builder; the builder then looks at the control's class and may still
  // return an empty record.
  switch (control->GetType()) {
    case 8: case 9: case 10: case 12: case 17: case 30: case 38:
      record = BuildButtonRecord(control);
      break;
    case 13: case 14: case 19: case 34:
      record = BuildNumberRecord(control);
      break;
    case 16: case 18: case 25: case 29: case 31:
      record = BuildListRecord(control);
      break;
    case 15: case 26: case 28: case 32: case 35: case 36: case 37:
      record = BuildGaugeRecord(control);
      break;
    case 20: case 21: case 22: case 23: case 24: case 33:
      record = BuildCurveRecord(control);
      break;
    default:
      break;
  }
  const UINT length = record.bytes ? record.length : 0;
  if (length) AddControlRecord(control, std::move(record.bytes), length);
  if (control->GetExtraPartCount() > 0) CompileExtraParts(control);
  return static_cast<int>(length);
}

CDeviceCorvaneJVQ2020::tagRecord CDeviceCorvaneJVQ2020::NewRecord(CControlBase* control, UINT length, int kind) {
  tagRecord record;
  // The bytes start at zero, so builders write only the fields that apply. The length must cover
  // at least the head.
  record.bytes = std::make_unique<BYTE[]>(length);
  record.length = length;
  WriteRecordHead(control, kind, record.bytes.get());
  return record;
}

// Needs a record with room for a whole address record behind its head. Returns the 16-bit value
// found 20 bytes into the encoded address.
WORD CDeviceCorvaneJVQ2020::PutAddressRecord(CControlBase* control, BYTE* record) {
  BOOL isWord = FALSE;
  int words = 0;
  EncodeControlAddress(control, record + kRecordHeadSize, &isWord, &words, 0);
  return GetPackageU16(record + kRecordHeadSize + 20);
}

WORD CDeviceCorvaneJVQ2020::To565p(COLORREF colour) { return ColorTo565Ex(colour, GetPixelOrder() != 0); }

void CDeviceCorvaneJVQ2020::AddControlRecord(CControlBase* control, std::unique_ptr<BYTE[]> record, UINT length) {
  if (!m_pScreenNodes || !control || !record || !length) return;
  BYTE* bytes = record.get();
  // Once the slot is taken the block owns the bytes, so the pointer is released and the control
  // only refers to them. If it is refused, record frees them on return and the control keeps no
  // pointer.
  if (AddRecordSlot(control, bytes, length, static_cast<DWORD>(control->GetID()), 1)) {
    record.release();
    control->SetCompiledRecord(bytes, length);
  }
}

// A record past the counted slots is not placed; the caller keeps (and frees) its bytes.
int CDeviceCorvaneJVQ2020::AddRecordSlot(CControlBase* control, BYTE* record, UINT length, DWORD id, int main) {
  // Counts refused records too, so after an overflow the later ones are refused as well.
  ++m_nControlCounter;
  if (m_nControlCounter >= m_nSlotCount || !m_pControlIndex) return 0;
  const UINT offset = m_pScreenNodes->AddNode(kRecordNode, static_cast<int>(id), record, length, 1);
  PutPackageU32(m_pControlIndex.get() + 4 * m_nControlCounter, offset);
  // An automatic group learns the slot number of each member here, which is why
  // CompileScreenGroups has to run after the controls.
  if (auto* group = static_cast<CCompileAutoGroup*>(control->GetRuntimeLink()))
    group->AddMemberRecord(control, m_nControlCounter, main);
  return 1;
}

// Works in two passes: the first builds the parts and hands them to the control, the second gives
// them slots. Until the second pass m_nControlCounter still names the main record's slot, which
// CompileExtraPart is given.
void CDeviceCorvaneJVQ2020::CompileExtraParts(CControlBase* control) {
  const int count = control->SetPartCount(static_cast<UINT>(control->GetExtraPartCount()));
  const int areaBase = control->HasExtraParts();
  for (int part = 0; part < count; ++part) {
    const int kind = control->GetExtraPartKind(part);
    if (kind != kOtherKind) {
      BYTE* made = nullptr;
      const int length = control->CompileExtraPart(m_nControlCounter, part, IsVertical() ? 1 : 0, &made);
      if (made && length > 0) control->SetPart(static_cast<UINT>(part), made, static_cast<UINT>(length));
      // The length test makes sure the address written at the minimum's offset ends inside the
      // part. The maximum takes the control's address 0 and the minimum address 1.
      if (made && kind == kDynamicScalePart && length >= static_cast<int>(kDynamicScaleMinOffset + kAddressRecordSize)) {
        BOOL isWord = FALSE;
        int words = 0;
        EncodeControlAddress(control, made + kDynamicScaleMaxOffset, &isWord, &words, 0);
        EncodeControlAddress(control, made + kDynamicScaleMinOffset, &isWord, &words, 1);
      }
      continue;
    }
    CRect area;
    control->GetAreaRect(part + areaBase, area);
    BYTE* record = new BYTE[kAreaRecordSize]();
    record[0] = kOtherKind;
    record[1] = static_cast<BYTE>(control->GetDspPermissions());
    // Area rectangles are relative to the control: an area 20 from the left of a control at 100 is
    // stored at 120.
    PutPackageU16(record + 4, static_cast<WORD>(control->GetX() + area.left));
    PutPackageU16(record + 6, static_cast<WORD>(control->GetY() + area.top));
    PutPackageU16(record + 8, static_cast<WORD>(area.Width()));
    PutPackageU16(record + 10, static_cast<WORD>(area.Height()));
    control->SetPart(static_cast<UINT>(part), record, kAreaRecordSize);
  }
  // The control's number takes the upper half and the part the lower: part 2 of control 5 becomes
  // 0x00050002.
  const DWORD id = static_cast<DWORD>(control->GetID()) << 16;
  for (int part = 0; part < count; ++part) {
    BYTE* data = nullptr;
    UINT length = 0;
    control->GetPart(static_cast<UINT>(part), data, length);
    if (!data || !length) continue;
    if (!AddRecordSlot(control, data, length, id | static_cast<WORD>(part), 0)) {
      // The control lets go of the part before it is deleted, so the later picture pass cannot
      // write into freed bytes.
      control->SetPart(static_cast<UINT>(part), nullptr, 0);
      delete[] data;
    }
  }
}

int CDeviceCorvaneJVQ2020::CompileScreenGroups(CCompileAutoGroupList* groups) {
  if (!m_pScreenNodes || !groups) return 0;
  std::vector<DWORD> offsets;
  groups->ResetIterator();
  CScreenBase* screen = nullptr;
  while (CCompileAutoGroup* group = groups->NextGroup()) {
    if (group->GetMemberCount() == 0) continue;
    screen = group->GetOwner();
    const int members = group->GetRecordCount();
    // A group with more than 255 records, or with a member in a slot above 255, cannot be stored;
    // it is reported and left out, and the other groups go on.
    bool fits = members <= static_cast<int>(kByteLimit);
    for (int i = 0; fits && i < members; ++i) fits = group->GetMemberRecordIndex(i) <= static_cast<int>(kByteLimit);
    if (!fits) {
      Fail(kGroupTooLargeText, ScreenLabel(screen, m_nScreenIndex));
      continue;
    }
    // Member numbers are padded to a multiple of four. Three members give 4 and a record of 20
    // bytes, five give 8 and 24; a group without records also gets 20.
    const UINT rounded = (static_cast<UINT>(members) + 3) & ~3u;
    const bool conditions = group->HasDataBoundMember() != 0;
    UINT length = rounded <= 4 ? 20 : rounded + 16;
    // The condition block is a four-byte head and four bytes per member. For five members that
    // adds 8 + 16 = 24, making 48 in all.
    if (conditions) length += 8 + 4 * static_cast<UINT>(members > 1 ? members - 1 : 0);
    BYTE* record = new BYTE[length]();
    const RECT& bounds = group->GetBoundingRect();
    record[0] = kGroupRecordKind;
    PutPackageU16(record + 4, static_cast<WORD>(bounds.left));
    PutPackageU16(record + 6, static_cast<WORD>(bounds.top));
    PutPackageU16(record + 8, static_cast<WORD>(bounds.right - bounds.left));
    PutPackageU16(record + 10, static_cast<WORD>(bounds.bottom - bounds.top));
    PutPackageU16(record + 12, static_cast<WORD>(length));
    // Bit 0 is set only for an open group that has several members or a transparent one.
    const bool shared = group->GetMemberCount() > 1 || group->HasTransparentMember();
    if (!group->IsClosed() && shared) record[14] |= 1;
    if (conditions) record[14] |= 2;
    record[15] = static_cast<BYTE>(members);
    for (int i = 0; i < members; ++i) record[16 + i] = static_cast<BYTE>(group->GetMemberRecordIndex(i));
    if (conditions) {
      PutPackageU16(record + 16 + rounded, kConditionTag);
      record[19 + rounded] = static_cast<BYTE>(members);
      for (int i = 0; i < members; ++i) {
        // Presets for a member that supplies no condition address: it ends up as FF FF 00 00. The
        // bytes are reordered below and info[1] is not sent.
        BYTE info[4] = {0, 0, 0xFF, 0xFF};
        group->GetMemberCommInfo(i, info);
        BYTE* at = record + 20 + rounded + 4 * i;
        at[0] = info[2];
        at[1] = info[3];
        at[2] = info[0];
      }
      CDefaultAttributes::GetInstance().RaiseRequiredFirmware(213, 0);
    }
    // Group numbers start at 0xFFFF0001, apart from the control and part numbers; only the low
    // byte counts, so it wraps after 255.
    const DWORD id = 0xFFFF0000u | ((static_cast<DWORD>(offsets.size()) + 1) & 0xFF);
    offsets.push_back(m_pScreenNodes->AddNode(kRecordNode, static_cast<int>(id), record, length, 1));
  }
  // Without groups the header's group fields keep the zeros from BeginScreen.
  if (offsets.empty()) return 0;
  m_pScreenNodes->PadTo(4);
  const UINT tableLength = 4 * static_cast<UINT>(offsets.size());
  BYTE* table = new BYTE[tableLength];
  for (std::size_t i = 0; i < offsets.size(); ++i) PutPackageU32(table + 4 * i, offsets[i]);
  const UINT tableOffset = m_pScreenNodes->AddNode(kIndexNode, 1, table, tableLength, 1);
  PutPackageU32(m_screenHeader + kGroupTableOffset, tableOffset);
  // Only bit 0 is added; other flags already in the header stay.
  PutPackageU32(m_screenHeader + kGroupFlagsOffset, GetPackageU32(m_screenHeader + kGroupFlagsOffset) | 1);
  PutPackageU16(m_screenHeader + kGroupCountOffset, static_cast<WORD>(offsets.size()));
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(213, 0);
  return static_cast<int>(tableLength);
}

// Returns null with length 0 when the codec is not ready; WriteScreenEntry then stores the block
// as it is.
std::unique_ptr<BYTE[]> CDeviceCorvaneJVQ2020::CompressLzo(const BYTE* data, UINT length, UINT& outLength) {
  outLength = 0;
  CLzoCodec& codec = CLzoCodec::GetInstance();
  if (!codec.IsReady()) return nullptr;
  return codec.Compress(data, length, outLength);
}

int CDeviceCorvaneJVQ2020::EndScreen(CScreenBase* screen) {
  if (!m_pSystemBlock || !m_pScreenNodes) return 0;
  // Pictures still add nodes and change records, so this and the communication blocks must be done
  // before the length is taken.
  CompileControlImages(screen);
  FinalizeCommBlocks();
  const UINT length = m_pScreenNodes->GetTotalLength();
  // Every screen's block is put together in the same buffer: it is kept warm from screen to
  // screen, and only a block that goes out uncompressed needs a copy of its own.
  if (m_screenBlock.size() < std::max(length, 1u)) m_screenBlock.resize(std::max(length, 1u));
  // A block cut short would go out with a checksum that matches its damage: the compile
  // fails instead.
  if (m_pScreenNodes->WriteImage(m_screenBlock.data(), length) != length) {
    Fail(kScreenNotWholeText, ScreenLabel(screen, m_nScreenIndex));
    return 0;
  }
  BYTE* system = m_pSystemBlock.get();
  // An index beyond the count in the system block has no table entry to write to.
  if (m_nScreenIndex < 0 || m_nScreenIndex >= GetPackageU16(system + kScreenCountOffset)) return 0;
  return static_cast<int>(WriteScreenEntry(screen, m_screenBlock.data(), length));
}

UINT CDeviceCorvaneJVQ2020::WriteScreenEntry(CScreenBase* screen, const BYTE* block, UINT length) {
  BYTE* system = m_pSystemBlock.get();
  const int index = m_nScreenIndex;
  // If several screens are marked as startup page, the last one compiled is kept.
  if (screen && screen->IsStartupPage()) PutPackageU16(system + kStartupScreenOffset, static_cast<WORD>(index));
  // The bitmaps end at 256 screens; later screens are still stored, but without these settings.
  if (screen && index < kBitmapScreens) {
    const int preload = screen->GetStartupPreload();
    if (preload == kPreload) SetBit(system + kPreloadOffset, index);
    if (preload == kNoLoad) {
      SetBit(m_extensionData + kNoLoadBitmapOffset, index);
      PutPackageU16(m_extensionData + kNoLoadCountOffset, GetPackageU16(m_extensionData + kNoLoadCountOffset) + 1u);
    }
    if (screen->GetEditUIType() == kEnglishEdit) {
      SetBit(m_extensionData + kEnglishEditBitmapOffset, index);
      PutPackageU16(m_extensionData + kEnglishEditCountOffset,
                    GetPackageU16(m_extensionData + kEnglishEditCountOffset) + 1u);
    }
  }
  BYTE* entry = m_pScreenTable.get() + kScreenEntrySize * static_cast<UINT>(index);
  // Length and checksum describe the uncompressed block, whichever form is stored.
  PutPackageU32(entry + kEntryLengthOffset, length);
  PutPackageU16(entry + kEntryCrcOffset, ModbusCrc16(block, static_cast<int>(length)));
  PutPackageU16(entry + kEntryCommOffset, m_wScreenCommWords);

  CCompileExDataMG& package = CCompileExDataMG::GetInstance();
  package.PadTo(static_cast<WORD>(kScreenAlignment));
  UINT packedLength = 0;
  std::unique_ptr<BYTE[]> packed = CompressLzo(block, length, packedLength);
  const bool pays = packed && PaysToCompress(length, packedLength);
  std::unique_ptr<BYTE[]> stored;
  if (pays) {
    stored = std::move(packed);
  } else {
    stored = std::make_unique_for_overwrite<BYTE[]>(length ? length : 1);
    std::memcpy(stored.get(), block, length);
  }
  const UINT storedLength = pays ? packedLength : length;
  // A packed length of 0 marks a block stored uncompressed.
  PutPackageU32(entry + kEntryPackedOffset, pays ? packedLength : 0);
  const UINT offset = package.AddNode(kScreenNode, index, stored.get(), storedLength, 1);
  // Given up only after AddNode has returned, so the bytes are still freed if adding the node
  // throws.
  stored.release();
  PutPackageU32(entry, offset);
  return storedLength;
}
