// How a control's address reaches the panel: the 24-byte address record with its buffer
// position, the reads a screen registers, the screen's read list and the function codes the
// panel polls each block with.
#include <cstring>

#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/PackageBytes.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"

namespace {

constexpr UINT kCommCountOffset = 18;
constexpr UINT kFirstCommOffset = 20;
constexpr UINT kFormatOffset = 20;
constexpr WORD kBitFormat = 0x0500;
constexpr WORD kSignedWordFormat = 0x0103;
constexpr BYTE kPanelAddress = 0x80;
constexpr int kPanelClockIndex = 880;
constexpr UINT kGlobalPartLimit = 0xFF;
constexpr UINT kGlobalPartText = 12901;
constexpr BYTE kWriteMultiple = 16;
constexpr BYTE kWriteSingle = 6;

int IsCoilType(int type) { return type == 8 || type == 12 || type == 17 || type == 18 || type == 30; }

// Types whose record carries no address, and those whose address depends on a mode that only
// their own class knows (page buttons, history curves) until it is read from them.
int HasNoAddress(int type) {
  return type == 10 || type == 11 || (type >= 20 && type <= 24) || type == 27 || type == 33;
}

WORD BitWords(int count) { return count <= 0 ? 0 : static_cast<WORD>((count - 1) / 16 + 1); }

// Every read block the factory holds, shared areas first, with its port, station and kind.
template <typename Visit>
void ForEachBlock(Visit&& visit) {
  CCompileExCommunicationFactory& factory = CCompileExCommunicationFactory::GetInstance();
  factory.ResetIterator();
  WORD port = 0, station = 0;
  MOULD_COMM_LIST* block = nullptr;
  DWORD kind = 0;
  while (factory.NextBlock(port, station, block, kind)) visit(port, station, block, kind);
}

}  // namespace

void CDeviceCorvaneJVQ2020::ForgetScreenBlocks() {
  ForEachBlock([this](WORD, WORD, MOULD_COMM_LIST* block, DWORD kind) {
    if (kind & CCompileExCommunicationFactory::kScreen) m_blockAreas.erase(block);
  });
}

int CDeviceCorvaneJVQ2020::StationFor(int port, int station) const { return IsPLCStationUsed(port) ? station : 0; }

WORD CDeviceCorvaneJVQ2020::MapScreenAddress(int port, int station, int address, int wordCount, BOOL isWord) const {
  if (GetPackageU16(m_screenHeader + kCommCountOffset) == 0) return static_cast<WORD>(address);
  WORD position = CCompileExCommunicationFactory::GetInstance().MapAddress(
      CCompileExCommunicationFactory::kScreen, static_cast<WORD>(port), static_cast<WORD>(station),
      static_cast<WORD>(address), static_cast<WORD>(wordCount), isWord);
  if (position == CCompileExCommunicationMG::kNotFound) return static_cast<WORD>(address);
  // Byte-addressed registers are mapped in bytes past the bit areas: the panel counts words.
  if (isWord && IsByteAddressing(port) && position >= m_wBitAreaEnd)
    position = static_cast<WORD>(m_wBitAreaEnd + (position - m_wBitAreaEnd) / 2);
  return position;
}

void CDeviceCorvaneJVQ2020::EncodeWordAddress(CControlBase* control, BYTE* record, int& readAddress,
                                              int& writeAddress) {
  const int port = control->GetCOMPort();
  const int index = control->GetRegisterAddr();
  if (IsPseudoRegisterType(port, control->GetRegisterType())) {
    readAddress = writeAddress = index;
    if (index == kPanelClockIndex) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(215, 1);
  } else {
    readAddress = writeAddress = GetRegisterDeviceAddress(port, control->GetRegisterType(), index);
  }
  PutPackageU16(record + 8, 0x7FFF);
  PutPackageU16(record + 12, 0x8000);
  PutPackageU16(record + kFormatOffset, kSignedWordFormat);
}

void CDeviceCorvaneJVQ2020::EncodeCoilAddress(CControlBase* control, BYTE* record, int& readAddress,
                                              int& writeAddress) {
  const int port = control->GetCOMPort();
  const int type = control->GetCoilType();
  const int index = control->GetCoilAddr();
  if (IsPseudoCoilType(port, type)) {
    readAddress = writeAddress = index;
  } else {
    readAddress = GetCoilDeviceAddress(port, type, index, TRUE);
    writeAddress = GetCoilDeviceAddress(port, type, index, FALSE);
  }
  PutPackageU16(record + 8, 1);
  PutPackageU16(record + 12, 0);
  PutPackageU16(record + kFormatOffset, kBitFormat);
}

int CDeviceCorvaneJVQ2020::EncodeControlAddress(CControlBase* control, BYTE* record, BOOL* isWord, int* wordCount,
                                                int variant) {
  int readAddress = 0;
  return EncodeAddress(control, record, isWord, wordCount, variant, readAddress);
}

int CDeviceCorvaneJVQ2020::EncodeAddress(CControlBase* control, BYTE* record, BOOL* isWord, int* wordCount,
                                         int /*variant*/, int& readAddress) {
  std::memset(record, 0, kAddressRecordSize);
  if (isWord) *isWord = FALSE;
  if (wordCount) *wordCount = 1;
  const int type = control ? control->GetType() : 0;
  if (type < 8 || type > 37 || HasNoAddress(type)) return 0;
  const int port = control->GetCOMPort();
  record[4] = static_cast<BYTE>(port);
  record[5] = static_cast<BYTE>(control->GetPLCStation());
  record[6] = static_cast<BYTE>(control->GetOpePermissions());
  record[7] = static_cast<BYTE>(control->GetDspPermissions());
  const BOOL word = IsCoilType(type) ? FALSE : TRUE;
  int writeAddress = 0;
  if (word) EncodeWordAddress(control, record, readAddress, writeAddress);
  else EncodeCoilAddress(control, record, readAddress, writeAddress);
  const BOOL panel = word ? IsPseudoRegisterType(port, control->GetRegisterType())
                          : IsPseudoCoilType(port, control->GetCoilType());
  int words = 1;
  if (word && !panel && IsByteAddressing(port)) words *= 2;
  if (!IsPLCStationUsed(port)) record[5] = 0;
  WORD position = static_cast<WORD>(readAddress);
  if (panel) record[kFormatOffset] |= kPanelAddress;
  else position = MapScreenAddress(port, record[5], readAddress, words, word);
  PutPackageU16(record, position);
  PutPackageU16(record + 2, static_cast<WORD>(writeAddress));
  if (isWord) *isWord = word;
  if (wordCount) *wordCount = words;
  return panel ? 0 : 1;
}

int CDeviceCorvaneJVQ2020::EncodeConditionAddress(CControlBase* control, BYTE* record) {
  BYTE condition[8] = {};
  if (!control || !control->GetDisplayCondition(condition)) return 0;
  std::memset(record, 0, kAddressRecordSize);
  const int port = condition[1];
  const int type = condition[3];
  const int index = GetPackageU16(condition + 4);
  record[4] = static_cast<BYTE>(port);
  record[5] = static_cast<BYTE>(StationFor(port, condition[2]));
  PutPackageU16(record + 8, 1);
  PutPackageU16(record + kFormatOffset, kBitFormat);
  if (IsPseudoCoilType(port, type)) {
    record[kFormatOffset] |= kPanelAddress;
    PutPackageU16(record, static_cast<WORD>(index));
    PutPackageU16(record + 2, static_cast<WORD>(index));
    return 1;
  }
  const int readAddress = GetCoilDeviceAddress(port, type, index, TRUE);
  PutPackageU16(record, MapScreenAddress(port, record[5], readAddress, 1, FALSE));
  PutPackageU16(record + 2, static_cast<WORD>(GetCoilDeviceAddress(port, type, index, FALSE)));
  return 1;
}

void CDeviceCorvaneJVQ2020::MapConditionAddress(CControlBase* control) {
  const BYTE* kept = control ? control->GetCommRecord() : nullptr;
  if (!kept || (kept[kFormatOffset] & kPanelAddress)) return;
  if (GetPackageU16(m_screenHeader + kCommCountOffset) == 0) return;
  BYTE record[kAddressRecordSize];
  std::memcpy(record, kept, sizeof record);
  const WORD position = CCompileExCommunicationFactory::GetInstance().MapAddress(
      CCompileExCommunicationFactory::kScreen, record[4], record[5], GetPackageU16(record), 1, FALSE);
  if (position == CCompileExCommunicationMG::kNotFound) return;
  PutPackageU16(record, position);
  control->SetCommRecord(record);
}

int CDeviceCorvaneJVQ2020::CollectControlComm(CControlBase* control) {
  if (!control) return 0;
  CCompileExCommunicationFactory& factory = CCompileExCommunicationFactory::GetInstance();
  BYTE record[kAddressRecordSize];
  if (EncodeConditionAddress(control, record)) {
    if (!(record[kFormatOffset] & kPanelAddress))
      factory.AddAddress(CCompileExCommunicationFactory::kScreen, record[4], record[5], control, GetPackageU16(record), 1,
                         FALSE);
    control->SetCommRecord(record);
  } else {
    control->ClearCommRecord();
  }
  BOOL isWord = FALSE;
  int words = 0;
  int readAddress = 0;
  if (EncodeAddress(control, record, &isWord, &words, 0, readAddress)) {
    factory.AddAddress(CCompileExCommunicationFactory::kScreen, record[4], record[5], control,
                       static_cast<WORD>(readAddress), static_cast<WORD>(words), isWord);
  }
  return 0;
}

int CDeviceCorvaneJVQ2020::CompileScreenComm(CScreenBase* /*screen*/) {
  if (!m_pScreenNodes) return 0;
  CCompileExCommunicationFactory::GetInstance().BuildAll();
  UINT total = 0, global = 0, blocks = 0;
  ForEachBlock([&](WORD port, WORD station, MOULD_COMM_LIST* block, DWORD kind) {
    // Blocks of the shared areas stay in the factory from screen to screen: what they were
    // before the function codes replaced their area kind is remembered once.
    tagBlockArea& area = m_blockAreas.try_emplace(block, tagBlockArea{block->kind, block->count, 0}).first->second;
    const UINT offset = m_pScreenNodes->AddNode(kCommNode, 0, reinterpret_cast<BYTE*>(block), sizeof *block, 0);
    if (blocks++ == 0) PutPackageU32(m_screenHeader + kFirstCommOffset, offset);
    block->port = static_cast<BYTE>(port);
    block->station = static_cast<BYTE>(station);
    block->reserved1 = 0;
    if (!area.finalized) block->offset = static_cast<WORD>(total);
    const UINT words = area.kind == CCompileExCommunicationMG::kCoils ? BitWords(area.count) : area.count;
    total += words;
    if (area.kind == CCompileExCommunicationMG::kCoils) m_wBitAreaEnd = static_cast<WORD>(total);
    if (kind & (CCompileExCommunicationFactory::kSystemAreas | CCompileExCommunicationFactory::kDataLinks))
      global += words;
  });
  PutPackageU16(m_screenHeader + kCommCountOffset, static_cast<WORD>(blocks));
  m_wScreenCommWords = static_cast<WORD>(total < kMinCommWords ? kMinCommWords : total);
  BYTE* system = m_pSystemBlock ? m_pSystemBlock.get() : nullptr;
  if (system && system[kGlobalCommOffset] == 0) {
    // One byte holds the global part: a larger one would wrap and the panel would read the
    // screens' values from the wrong place.
    if (2 * global > kGlobalPartLimit) Fail(kGlobalPartText, nullptr);
    else system[kGlobalCommOffset] = static_cast<BYTE>(2 * global);
  }
  return static_cast<int>(12 * blocks);
}

void CDeviceCorvaneJVQ2020::FinalizeCommBlocks() {
  ForEachBlock([this](WORD port, WORD, MOULD_COMM_LIST* block, DWORD) {
    auto known = m_blockAreas.find(block);
    if (known == m_blockAreas.end() || known->second.finalized) return;
    known->second.finalized = 1;
    if (known->second.kind == CCompileExCommunicationMG::kCoils) {
      block->kind = static_cast<BYTE>(GetFunctionCode(port, FALSE, TRUE));
      WORD start = block->start;
      if (BitToWordAddress(port, &start)) block->count = static_cast<BYTE>(BitWords(block->count));
    } else {
      if (IsByteAddressing(port)) {
        block->count = static_cast<BYTE>((block->count + 1) / 2);
        if (block->offset >= m_wBitAreaEnd)
          block->offset = static_cast<WORD>(m_wBitAreaEnd + (block->offset - m_wBitAreaEnd) / 2);
      }
      block->kind = static_cast<BYTE>(GetFunctionCode(port, TRUE, TRUE));
    }
    if (block->kind == kWriteMultiple && block->count == 1) block->kind = kWriteSingle;
  });
}

int CDeviceCorvaneJVQ2020::ConvertCommAddress(int port, int* station, BOOL isWord, int type, int* address,
                                              int wordCount) {
  if (!station || !address) return 1;
  if (isWord) {
    if (IsPseudoRegisterType(port, type)) return 1;
    *address = GetRegisterDeviceAddress(port, type, *address);
  } else {
    if (IsPseudoCoilType(port, type)) return 1;
    *address = GetCoilDeviceAddress(port, type, *address, TRUE);
    wordCount = 1;
  }
  *station = StationFor(port, *station);
  CCompileExCommunicationFactory::GetInstance().AddAddress(CCompileExCommunicationFactory::kDataLinks,
                                                           static_cast<WORD>(port), static_cast<WORD>(*station), nullptr,
                                                           static_cast<WORD>(*address), static_cast<WORD>(wordCount),
                                                           isWord);
  return 0;
}
