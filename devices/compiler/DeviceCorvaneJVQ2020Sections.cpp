// Extension sections: features the panel firmware learnt after the system block was fixed,
// each a tagged record after the recipe table, chained from the system block and sent only
// when its feature is used, so that an older firmware sees only what it knows. Also the
// preparation passes that convert the data link, custom print and data saving title
// addresses before the screens are compiled.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/CustomPrintNode.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/EditUIImage.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/PackageBytes.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/StartupDisplayMG.h"
#include "properties/NumberVarTypeDspF.h"
#include "properties/PermissionUSBPwdDsp.h"
#include "properties/PrintDataVarTypeDspF.h"

namespace {

// The same four bytes open each section and are written into the system block, where a non-zero
// tag word shows that a chain has been started. The array has no terminating zero, so it must be
// copied by length and not as a string.
constexpr char kSectionMark[4] = {'E', 'X', 'S', 'K'};
constexpr UINT kBitmapSize = 32;
constexpr UINT kScreenBitmapSection = 60;
constexpr UINT kRegisterAreaPayload = 56;
// The two records of 8 bytes fill the first 16 bytes of this payload; the other 40 are sent as
// zeros.
constexpr UINT kRegisterAreaSection = 80;
constexpr UINT kRegisterAreaRecordSize = 8;
constexpr int kPasswordJumps = 4;
constexpr WORD kFirstJumpParam = 112;
// One parameter for the page and eight for the sixteen digits make nine, so the four jumps start
// at parameters 112, 121, 130 and 139.
constexpr WORD kJumpParamStride = 9;
constexpr UINT kJumpDigits = 16;
// Four page bytes and 4 * 16 digit bytes take 68; the last four bytes stay zero.
constexpr UINT kPasswordJumpPayload = 72;
constexpr UINT kPasswordJumpSection = 96;
constexpr UINT kUSBPasswordSection = 60;
constexpr UINT kDataLinkSection = 160;
// Eight bytes of an entry are filled, and the last four stay zero.
constexpr UINT kTitleEntrySize = 12;
constexpr UINT kTooLargeAutoPrintText = 12903;
constexpr UINT kTooLargeCustomPrintText = 12904;
// This bit shares a byte with the data type code, which is why readers mask the code with 0x7F
// before they compare it.
constexpr BYTE kPanelAddress = 0x80;
constexpr BYTE kStringPrintType = CCustomPrintNode::kStringType;

}  // namespace

// Builds a zeroed section with its head and payload, appends it to the node list and links it into
// the chain. The result is the section's length, or 0 when nothing was added. The payload is
// copied, so callers may release theirs afterwards. sectionLength is a minimum: a payload that
// doesn't fit makes the section longer instead of being cut off.
int CDeviceCorvaneJVQ2020::AddSection(int nodeType, const char* tag, const BYTE* payload, UINT payloadLength,
                                      UINT sectionLength, DWORD entryCount) {
  // The chain starts in the system block, so that block has to exist before any section is added.
  if (!m_pSystemBlock) return 0;
  const UINT length = sectionLength > kSectionHeadSize + payloadLength ? sectionLength : kSectionHeadSize + payloadLength;
  BYTE* section = new (std::nothrow) BYTE[length]();
  if (!section) return 0;
  std::memcpy(section, kSectionMark, 4);
  std::memcpy(section + 4, tag, 4);
  PutPackageU32(section + 16, entryCount);
  PutPackageU32(section + 20, payloadLength);
  if (payloadLength) std::memcpy(section + kSectionHeadSize, payload, payloadLength);
  CCompileExDataMG& nodes = CCompileExDataMG::GetInstance();
  // The padding has to come before AddNode, because the offset returned there is what the chain
  // stores, and it should be that of an aligned section.
  nodes.PadTo(kSectionAlignment);
  const DWORD offset = nodes.AddNode(nodeType, 0, section, length, 1);
  if (nodes.HasFailed()) {
    // The section may be gone; the compile fails at the image write.
    m_pLastExtension = nullptr;
    // With no last section remembered, a later call takes the chain-starting branch and doesn't
    // write through a pointer that may be dead.
    return 0;
  }
  BYTE* block = m_pSystemBlock.get();
  // The first section is announced in the system block itself: mark, then offset. Each later one
  // is reached through the link at byte 8 of the section before it, which stays zero in the last
  // section and so ends the chain.
  if (GetPackageU32(block + kExtensionTagOffset) == 0 || !m_pLastExtension) {
    std::memcpy(block + kExtensionTagOffset, kSectionMark, 4);
    PutPackageU32(block + kExtensionFirstOffset, offset);
  } else {
    // This patches a section that is already in the node list, so the list must keep that very
    // buffer alive and unmoved until the image is written.
    PutPackageU32(m_pLastExtension + 8, offset);
  }
  m_pLastExtension = section;
  return static_cast<int>(length);
}

// "WRTS": the start-up picture as 5-6-5 pixels of the panel, packed. It is always the first
// section, so it starts the chain.
int CDeviceCorvaneJVQ2020::CompileStartupSection() {
  CProject* project = GetProject();
  CStartupDisplayMG* startup = project ? project->GetStartupDisplayMG() : nullptr;
  if (!startup || !m_pSystemBlock || !startup->HasSettings()) return 0;
  BYTE* pixels = nullptr;
  int size = 0;
  startup->RenderImage(pixels, size, IsVertical() ? 1 : 0, this);
  // Takes over the rendered pixels at once, so they are released on each path out of the method.
  std::unique_ptr<BYTE[]> plain(pixels);
  UINT packedLength = 0;
  std::unique_ptr<BYTE[]> packed;
  if (plain && size > 0) packed = CompressLzo(plain.get(), static_cast<UINT>(size), packedLength);
  // If rendering or packing gave nothing, the section still goes out with the mode and a picture
  // length of 0. The length must be reset here because it sizes the payload and guards the copy
  // below.
  if (!packed) packedLength = 0;
  std::vector<BYTE> payload(8 + packedLength, 0);
  PutPackageU32(payload.data(), startup->GetMode());
  PutPackageU32(payload.data() + 4, packedLength);
  if (packedLength) std::memcpy(payload.data() + 8, packed.get(), packedLength);
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(215, 1);
  // Clears the chain start in the system block and forgets the last section, so that AddSection
  // starts a new chain here. Run after another section, this would cut that section off from the
  // chain.
  std::memset(m_pSystemBlock.get() + kExtensionTagOffset, 0, 8);
  m_pLastExtension = nullptr;
  // The requested length is rounded up to a multiple of four; AddSection still takes head plus
  // payload if that is larger.
  return AddSection(kStartupSectionNode, "WRTS", payload.data(), static_cast<UINT>(payload.size()),
                    (kSectionAlignment + packedLength + 3) / 4 * 4);
}

// "DLON" and "EUTE": the screens marked while the screens were compiled.
int CDeviceCorvaneJVQ2020::CompileNoLoadSection() {
  // The count and the bitmap must have been filled in by the screen compile before this runs; a
  // count of 0 means that no section is sent.
  const WORD count = GetPackageU16(m_extensionData + kNoLoadCountOffset);
  if (!GetProject() || count == 0) return 0;
  BYTE payload[4 + kBitmapSize] = {};
  // The count is kept in 16 bits but sent in 32, so the bitmap starts at byte 4 of the payload.
  // Its 32 bytes have room for 256 flags.
  PutPackageU32(payload, count);
  std::memcpy(payload + 4, m_extensionData + kNoLoadBitmapOffset, kBitmapSize);
  return AddSection(kNoLoadSectionNode, "DLON", payload, sizeof payload, kScreenBitmapSection);
}

// Works like the no-load section, with the same payload layout and section size, but from its own
// count and bitmap.
int CDeviceCorvaneJVQ2020::CompileEditLanguageSection() {
  const WORD count = GetPackageU16(m_extensionData + kEnglishEditCountOffset);
  if (!GetProject() || count == 0) return 0;
  BYTE payload[4 + kBitmapSize] = {};
  PutPackageU32(payload, count);
  std::memcpy(payload + 4, m_extensionData + kEnglishEditBitmapOffset, kBitmapSize);
  return AddSection(kEditLanguageSectionNode, "EUTE", payload, sizeof payload, kScreenBitmapSection);
}

// "RATC": the screen-saver control and dynamic password areas, made with the system areas.
int CDeviceCorvaneJVQ2020::CompileRegisterAreaSection() {
  if (!GetProject()) return 0;
  const BYTE* saver = m_extensionData + kExtensionAreasOffset;
  const BYTE* password = saver + kRegisterAreaRecordSize;
  // Byte 7 of a record tells whether the area is set. One set area is enough to send the section.
  const bool saverSet = saver[7] != 0;
  const bool passwordSet = password[7] != 0;
  if (!saverSet && !passwordSet) return 0;
  BYTE payload[kRegisterAreaPayload] = {};
  // Both records are copied together even if one is unset, so the password record stays at byte 8
  // of the payload whether or not there is a screen-saver area.
  std::memcpy(payload, saver, 2 * kRegisterAreaRecordSize);
  // The firmware requirement depends on the password area alone; a section with just the
  // screen-saver area doesn't raise it here.
  if (passwordSet) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(211, 2);
  return AddSection(kRegisterAreaSectionNode, "RATC", payload, sizeof payload, kRegisterAreaSection);
}

// "spjp": up to four pages that a password opens; the digits two to a parameter, low byte
// first, up to the first byte that is not a digit.
int CDeviceCorvaneJVQ2020::CompilePasswordJumpSection() {
  if (!GetProject()) return 0;
  BYTE payload[kPasswordJumpPayload] = {};
  bool used = false;
  for (int k = 0; k < kPasswordJumps; ++k) {
    // For k = 1 the page is in parameter 121 and the digits are in 122 to 129; they go to
    // payload[1] and to payload bytes 20 to 35.
    const WORD first = static_cast<WORD>(kFirstJumpParam + kJumpParamStride * k);
    payload[k] = static_cast<BYTE>(GetSysParam(first) & 0xFF);
    // A page byte of 0 means the jump is unused. Digits without a page are still copied, but don't
    // cause the section to be sent by themselves.
    used = used || payload[k] != 0;
    BYTE* digits = payload + kPasswordJumps + kJumpDigits * k;
    for (UINT i = 0; i < kJumpDigits; ++i) {
      const WORD word = GetSysParam(static_cast<WORD>(first + 1 + i / 2));
      // An even i takes the low byte and an odd i the high byte of the same parameter, so a word
      // of 0x3231 gives '1' and then '2'.
      const BYTE c = static_cast<BYTE>(i % 2 ? word >> 8 : word & 0xFF);
      // The payload started as zeros, so the positions after the break stay zero and a short
      // password ends there.
      if (c < '0' || c > '9') break;
      digits[i] = c;
    }
  }
  if (!used) return 0;
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(210, 4);
  return AddSection(kPasswordJumpSectionNode, "spjp", payload, sizeof payload, kPasswordJumpSection);
}

// "Stde": the flat number entry screen in both languages, each packed when packing works and
// stored as drawn otherwise. Without both pictures neither goes, and the panel keeps its own.
int CDeviceCorvaneJVQ2020::CompileEditImageSection() {
  if (!GetProject() || GetSysParam(edit_ui::kStyleParam) != edit_ui::kFlatStyle) return 0;
  struct EditPicture {
    std::unique_ptr<BYTE[]> bytes;
    UINT length = 0;
    WORD packed = 0;
  } pictures[2];
  bool complete = true;
  for (int set = 0; set < 2; ++set) {
    BYTE* pixels = nullptr;
    int size = 0;
    const int built = edit_ui::BuildEditUIImage(&pixels, &size, this, set);
    std::unique_ptr<BYTE[]> plain(pixels);
    if (!built || !plain || size <= 0) {
      // The loop goes on to the other language, but one failure is enough to drop both pictures
      // below.
      complete = false;
      continue;
    }
    EditPicture& picture = pictures[set];
    picture.bytes = CompressLzo(plain.get(), static_cast<UINT>(size), picture.length);
    if (picture.bytes) {
      picture.packed = 1;
    } else {
      // The unpacked pixels are moved in, not copied, and the length is set again to the plain
      // size. The packed flag stays 0, which tells the two forms apart.
      picture.bytes = std::move(plain);
      picture.length = static_cast<UINT>(size);
    }
  }
  if (!complete) {
    // Assigning empty pictures releases the buffers and resets lengths and flags. The section is
    // still sent, with a payload of just the 12 leading bytes, all zero.
    pictures[0] = EditPicture{};
    pictures[1] = EditPicture{};
  }
  // The payload holds two 16-bit packed flags, two 32-bit lengths and then both pictures without a
  // gap. The second picture therefore starts at 12 plus the first length: with lengths of 101 and
  // 200 it starts at byte 113 and the payload has 313 bytes.
  std::vector<BYTE> payload(12 + pictures[0].length + pictures[1].length, 0);
  PutPackageU16(payload.data(), pictures[0].packed);
  PutPackageU16(payload.data() + 2, pictures[1].packed);
  PutPackageU32(payload.data() + 4, pictures[0].length);
  PutPackageU32(payload.data() + 8, pictures[1].length);
  if (pictures[0].length) std::memcpy(payload.data() + 12, pictures[0].bytes.get(), pictures[0].length);
  if (pictures[1].length) std::memcpy(payload.data() + 12 + pictures[0].length, pictures[1].bytes.get(), pictures[1].length);
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(212, 6);
  const UINT payloadLength = static_cast<UINT>(payload.size());
  // Rounds head plus payload up to a multiple of four, so a sum of 337 becomes 340. The payload
  // length in the head stays exact; the extra bytes are zeros.
  return AddSection(kEditImageSectionNode, "Stde", payload.data(), payloadLength,
                    (kSectionHeadSize + payloadLength + 3) / 4 * 4);
}

// "wdgU": the whole stored USB update password (up to 30 characters; the section's 36 bytes
// of room hold it), so the panel asks for the password the user set.
int CDeviceCorvaneJVQ2020::CompileUSBPasswordSection() {
  if (!GetProject()) return 0;
  const CString password = CPermissionUSBPwdDsp::GetUSBPassword(this);
  const UINT length = static_cast<UINT>(password.GetLength());
  // An empty password sends no section and raises no firmware requirement.
  if (length == 0) return 0;
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(212, 3);
  // The character count is passed as the byte count, which holds for one byte per character. The
  // terminating zero isn't counted in the payload length.
  return AddSection(kUSBPasswordSectionNode, "wdgU", reinterpret_cast<const BYTE*>(password.GetString()), length,
                    kUSBPasswordSection);
}

// The data links' addresses become device addresses in the compile's copy of the table, with
// the data type codes (0x80 for the panel's own addresses) in the type bytes.
int CDeviceCorvaneJVQ2020::PrepareDataLinks() {
  CProject* project = GetProject();
  CDataLinkMG* links = project ? project->GetDataLinkMG() : nullptr;
  // The links are converted in place in this copy, and CompileDataLinkSection later fetches it
  // with FALSE to read the results. This pass must therefore run first.
  tagDataLinkBlock* block = links ? links->GetSnapshot(TRUE) : nullptr;
  if (!block || !block->enable) return 0;
  for (tagDataLinkItem& link : block->links) {
    if (!link.IsInUse()) continue;
    int words = 1;
    const int code = CNumberVarTypeDspF::ToDataTypeCode(link.varType, words);
    const BOOL isWord = link.varType != 0;
    // Station and address go through local variables because ConvertCommAddress may change them.
    // The stored station is left as it was, and the section compile passes it through StationFor.
    int station = link.srcStation;
    int address = link.srcAddress;
    const bool sourceInternal = ConvertCommAddress(link.srcPort, &station, isWord, link.srcType, &address, words) != 0;
    link.srcDeviceAddress = static_cast<WORD>(address);
    station = link.dstStation;
    address = link.dstAddress;
    const bool destinationInternal = ConvertCommAddress(link.dstPort, &station, isWord, link.dstType, &address, words) != 0;
    link.dstDeviceAddress = static_cast<WORD>(address);
    // The type bytes are overwritten only after both conversions, which still need them as
    // register types. A second run over the same converted copy would take the data type codes for
    // register types. Code 5 at a panel address becomes 0x85, and at any other address it stays
    // 0x05.
    link.srcType = static_cast<BYTE>(code | (sourceInternal ? kPanelAddress : 0));
    link.dstType = static_cast<BYTE>(code | (destinationInternal ? kPanelAddress : 0));
  }
  // The result is 0 on every path, so it says nothing about whether links were converted.
  return 0;
}

// Maps the prepared links' outside addresses to global ones and sends the whole table. It expects
// the type bytes as PrepareDataLinks leaves them, with the data type code in the low seven bits
// and the panel mark in the top bit.
int CDeviceCorvaneJVQ2020::CompileDataLinkSection() {
  CProject* project = GetProject();
  CDataLinkMG* links = project ? project->GetDataLinkMG() : nullptr;
  const tagDataLinkBlock* prepared = links ? links->GetSnapshot(FALSE) : nullptr;
  if (!prepared || !prepared->enable) return 0;
  // The mapping is done on a local copy, so the prepared table keeps its device addresses and
  // mapping never starts from an address that is already mapped.
  tagDataLinkBlock block = *prepared;
  block.reserved = 0;
  CDefaultAttributes& defaults = CDefaultAttributes::GetInstance();
  defaults.RaiseRequiredFirmware(213, 1);
  for (tagDataLinkItem& link : block.links) {
    if (!link.IsInUse()) continue;
    // The source code serves for both ends, since PrepareDataLinks writes the same code into both
    // type bytes. For 0x85 the code is 5, so the link takes two words; code 0 is not a word and
    // counts as one.
    const int code = link.srcType & 0x7F;
    const int words = code >= 5 && code <= 7 ? 2 : 1;
    const BOOL isWord = code != 0;
    if (!isWord) defaults.RaiseRequiredFirmware(216, 2);
    // The panel's own addresses keep the value from the preparation; the others are replaced by
    // what MapGlobalAddress returns.
    if (!(link.srcType & kPanelAddress))
      link.srcDeviceAddress = MapGlobalAddress(link.srcPort, StationFor(link.srcPort, link.srcStation), link.srcDeviceAddress,
                                               words, isWord);
    if (!(link.dstType & kPanelAddress))
      link.dstDeviceAddress = MapGlobalAddress(link.dstPort, StationFor(link.dstPort, link.dstStation), link.dstDeviceAddress,
                                               words, isWord);
  }
  BYTE payload[sizeof(tagDataLinkBlock)];
  // The structure goes out byte for byte, so its member order, sizes and packing are the format of
  // the section. Changing tagDataLinkBlock changes what the panel receives.
  std::memcpy(payload, &block, sizeof payload);
  return AddSection(kDataLinkSectionNode, "TSXG", payload, sizeof payload, kDataLinkSection);
}

// The header-attached data of the data saving items that exist and are exported.
void CDeviceCorvaneJVQ2020::PrepareHistoryTitles() {
  CProject* project = GetProject();
  CHistoryTitleExtraMG* titles = project ? project->GetHistoryTitleExtraMG() : nullptr;
  CHistoryDataMG* history = project ? project->GetHistoryDataMG() : nullptr;
  if (!titles) return;
  // Clearing comes before the history check, so that records of an earlier compile can't be sent
  // when the project has no data saving items now.
  titles->ClearCompiled();
  if (!history) return;
  for (const CHistoryTitleExtraMG::HisTitleExtraNode& entry : titles->GetEntries()) {
    if (entry.port < 0) continue;
    int position = -1;
    const CHistoryDataNode* item = history->FindNodeIndex(entry.key, &position);
    if (!item || !item->IsExported()) continue;
    CHistoryTitleExtraMG::HIS_TITLE_COMPILE record;
    // Item numbers count from 1 and the record's index from 0, so item 1 gives 0. A number below 1
    // gives 255.
    record.itemIndex = static_cast<BYTE>(item->Info().number < 1 ? 255 : item->Info().number - 1);
    int words = 1;
    int code = CPrintDataVarTypeDspF::ToDataTypeCode(entry.dataType, words);
    // A string's size comes from integerPlaces, two characters to a word and rounded up: 5
    // characters take (5 + 1) / 2 = 3 words. This replaces the word count set by the type lookup.
    if (entry.dataType == kStringPrintType) words = (entry.integerPlaces + 1) / 2;
    int station = entry.station;
    int address = entry.address;
    // This must be taken before the panel mark is added to the code, or a bit at a panel address
    // would count as a word.
    const BOOL isWord = code != 0;
    if (ConvertCommAddress(entry.port, &station, isWord, entry.registerType, &address, words)) code |= kPanelAddress;
    record.port = static_cast<BYTE>(entry.port);
    // Unlike the data links, the record keeps the station as it is after conversion, and the
    // section compile uses it without StationFor.
    record.station = static_cast<BYTE>(station);
    record.dataType = static_cast<BYTE>(code);
    record.address = static_cast<WORD>(address);
    record.integerPlaces = static_cast<BYTE>(entry.integerPlaces);
    record.decimalPlaces = static_cast<BYTE>(entry.decimalPlaces);
    record.wordCount = static_cast<WORD>(isWord ? words : 1);
    titles->AddCompiled(record);
  }
  if (!titles->GetCompiled().empty()) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(213, 9);
}

// Turns the records collected by PrepareHistoryTitles into fixed entries of 12 bytes, so that pass
// has to run first. Without records no section is sent.
int CDeviceCorvaneJVQ2020::CompileHistoryTitleSection() {
  CProject* project = GetProject();
  CHistoryTitleExtraMG* titles = project ? project->GetHistoryTitleExtraMG() : nullptr;
  if (!titles || titles->GetCompiled().empty()) return 0;
  const std::vector<CHistoryTitleExtraMG::HIS_TITLE_COMPILE>& records = titles->GetCompiled();
  std::vector<BYTE> payload(kTitleEntrySize * records.size(), 0);
  for (size_t i = 0; i < records.size(); ++i) {
    const CHistoryTitleExtraMG::HIS_TITLE_COMPILE& record = records[i];
    BYTE* entry = payload.data() + kTitleEntrySize * i;
    entry[0] = record.itemIndex;
    entry[1] = record.port;
    entry[2] = record.station;
    entry[3] = record.dataType;
    // A panel address is taken as it stands; any other is mapped with the word count worked out in
    // the preparation. The mask removes the panel mark, so a code of 0 is still recognised as a
    // bit.
    const WORD address = (record.dataType & kPanelAddress)
                             ? record.address
                             : MapGlobalAddress(record.port, record.station, record.address, record.wordCount,
                                                (record.dataType & 0x7F) != 0);
    PutPackageU16(entry + 4, address);
    entry[6] = record.integerPlaces;
    entry[7] = record.decimalPlaces;
  }
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(213, 1);
  // The section has at least four zero bytes after the last entry, and the head carries the number
  // of entries. Three records give a payload of 36 bytes, a section of the head plus 40, and a
  // count of 3.
  return AddSection(kHistoryTitleSectionNode, "dteH", payload.data(), static_cast<UINT>(payload.size()),
                    kSectionHeadSize + 4 + static_cast<UINT>(payload.size()), static_cast<DWORD>(records.size()));
}

// The custom print events' trigger and line addresses become device addresses in their
// records, registered as global reads; the panel's own addresses are marked and kept.
void CDeviceCorvaneJVQ2020::PreparePrintAddresses() {
  CProject* project = GetProject();
  CCustomPrintMG* prints = project ? project->GetCustomPrintMG() : nullptr;
  if (!prints) return;
  for (int i = 0; i < prints->GetCount(); ++i) {
    CCustomPrintNode* node = prints->GetNode(i);
    if (!node) continue;
    // This is a reference, so the results are stored in the project's own nodes and not in a copy.
    CCustomPrintNode::tagPrintEvent& event = node->GetRecord();
    int words = 1;
    const BOOL isWord = CNumberVarTypeDspF::ToDataTypeCode(event.dataType, words) != 0;
    int station = event.station;
    int address = event.address;
    const bool internal = ConvertCommAddress(event.port, &station, isWord, event.addressType, &address, words) != 0;
    // For a panel address the address is kept as entered and the flag tells it apart; otherwise
    // the converted one is stored. The entered address and type aren't overwritten, so the pass
    // can run again with the same input.
    event.deviceAddress = static_cast<WORD>(internal ? event.address : address);
    event.addressFlags = internal ? CCustomPrintNode::kPseudoAddress : 0;
    for (CCustomPrintNode::tagPrintLine& line : event.lines) {
      // A line without a variable has no address to convert, and its address fields are left
      // untouched.
      if (!(line.flags & CCustomPrintNode::kHasVariable)) continue;
      int lineWords = 1;
      const BOOL lineIsWord = CPrintDataVarTypeDspF::ToDataTypeCode(line.dataType, lineWords) != 0;
      // For strings the word count follows from the number of characters, as in
      // PrepareHistoryTitles, so 7 characters take 4 words.
      if (line.dataType == kStringPrintType) lineWords = (line.integerPlaces + 1) / 2;
      int lineStation = line.station;
      int lineAddress = line.address;
      const bool lineInternal =
          ConvertCommAddress(line.port, &lineStation, lineIsWord, line.addressType, &lineAddress, lineWords) != 0;
      line.deviceAddress = static_cast<WORD>(lineInternal ? line.address : lineAddress);
      line.addressFlags = lineInternal ? CCustomPrintNode::kPseudoAddress : 0;
    }
  }
}

// Wraps the data compiled by the auto print manager in a section; the byte layout of the payload
// is the manager's own.
int CDeviceCorvaneJVQ2020::CompileAutoPrintSection() {
  CProject* project = GetProject();
  CAutoPrintMG* prints = project ? project->GetAutoPrintMG() : nullptr;
  if (!prints || !prints->HasItems()) return 0;
  BYTE* compiled = nullptr;
  UINT length = 0;
  int tooLarge = 0;
  prints->Compile(&compiled, &length, &tooLarge);
  // Takes ownership before the checks, so the buffer is released on the early return too.
  // AddSection copies it, so it need not outlive this method.
  std::unique_ptr<BYTE[]> owned(compiled);
  // The note doesn't stop the compile: whatever data came back is still sent.
  if (tooLarge) Note(kTooLargeAutoPrintText);
  if (!compiled || length == 0) return 0;
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(206, 6);
  return AddSection(kAutoPrintSectionNode, "KSPA", compiled, length, kSectionHeadSize + length);
}

// Follows the same steps as the auto print section, with its own note and firmware requirement.
// The section is sent if there is at least one node and compiling gives data.
int CDeviceCorvaneJVQ2020::CompileCustomPrintSection() {
  CProject* project = GetProject();
  CCustomPrintMG* prints = project ? project->GetCustomPrintMG() : nullptr;
  if (!prints || prints->GetCount() == 0) return 0;
  BYTE* compiled = nullptr;
  UINT length = 0;
  int tooLarge = 0;
  prints->Compile(&compiled, &length, &tooLarge);
  std::unique_ptr<BYTE[]> owned(compiled);
  if (tooLarge) Note(kTooLargeCustomPrintText);
  // An empty result returns before the firmware requirement is raised, so a feature that sends
  // nothing doesn't ask for newer firmware.
  if (!compiled || length == 0) return 0;
  CDefaultAttributes::GetInstance().RaiseRequiredFirmware(213, 1);
  return AddSection(kCustomPrintSectionNode, "dipC", compiled, length, kSectionHeadSize + length);
}
