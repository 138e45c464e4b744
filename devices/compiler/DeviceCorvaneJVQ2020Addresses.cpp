// How a control's address reaches the panel: the 24-byte address record with its buffer
// position, the reads a screen registers, the screen's read list and the function codes the
// panel polls each block with.
#include <algorithm>
#include <cstring>

#include "devices/DeviceCorvaneJVQ2020.h"
#include "devices/compiler/CompileExCommunicationFactory.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/PackageBytes.h"
#include "project/ControlBase.h"
#include "project/DefaultAttributes.h"
#include "controls/ControlAsciiTime.h"
#include "controls/ControlBButton.h"
#include "controls/ControlDDList.h"
#include "controls/ControlDisplayKey.h"
#include "controls/ControlHistoryCurve.h"
#include "controls/ControlImageList.h"
#include "controls/CurveRecords.h"
#include "controls/ControlMessageBox.h"
#include "controls/ControlNumber.h"
#include "controls/ControlPButton.h"
#include "controls/ControlPanel.h"
#include "controls/ControlPanelPic.h"
#include "controls/ControlQRCodeGenerate.h"
#include "controls/ControlTextListBase.h"
#include "controls/ControlWButton.h"
#include "devices/compiler/RecordFields.h"

namespace {

// Offsets 18 and 20 here lie in the screen header; the format offset below is also 20 but lies in
// the 24-byte address record.
constexpr UINT kCommCountOffset = 18;
constexpr UINT kFirstCommOffset = 20;
constexpr UINT kFormatOffset = 20;
constexpr WORD kBitFormat = 0x0500;
// A flag, not an address: it is ORed into the first byte of a record's format field to say that
// the address is the panel's own and needs no polling.
constexpr BYTE kPanelAddress = 0x80;
constexpr int kPanelClockIndex = 880;
constexpr UINT kGlobalPartLimit = 0xFF;
constexpr UINT kGlobalPartText = 12901;
constexpr BYTE kWriteMultiple = 16;
constexpr BYTE kWriteSingle = 6;

// A type from 8 to 37 that is neither listed here nor in HasNoAddress is planned as a register
// address, so a new bit control must be added here.
int IsCoilType(int type) { return type == 8 || type == 12 || type == 17 || type == 18 || type == 30; }

// Types whose record carries no address, and those whose address depends on a mode that only
// their own class knows (page buttons, history curves) until it is read from them.
int HasNoAddress(int type) {
  return type == 10 || type == 11 || (type >= 20 && type <= 24) || type == 27 || type == 33;
}

// Bits rounded up to whole 16-bit words: 16 bits give 1, 17 give 2, and zero or a negative count
// gives 0.
WORD BitWords(int count) { return count <= 0 ? 0 : static_cast<WORD>((count - 1) / 16 + 1); }

// Every read block the factory holds, shared areas first, with its port, station and kind.
template <typename Visit>
void ForEachBlock(Visit&& visit) {
  // The walk uses the factory's single iterator, so a visitor must not start another walk before
  // this one ends.
  CCompileExCommunicationFactory& factory = CCompileExCommunicationFactory::GetInstance();
  factory.ResetIterator();
  WORD port = 0, station = 0;
  MOULD_COMM_LIST* block = nullptr;
  DWORD kind = 0;
  while (factory.NextBlock(port, station, block, kind)) visit(port, station, block, kind);
}

}  // namespace

// Remembered areas are keyed by block pointer, so this has to run while the screen's blocks are
// still in the factory. An entry left behind could be taken for a later block that happens to get
// the same pointer, and would bring the wrong kind, count and finalized mark with it.
void CDeviceCorvaneJVQ2020::ForgetScreenBlocks() {
  ForEachBlock([this](WORD, WORD, MOULD_COMM_LIST* block, DWORD kind) {
    if (kind & CCompileExCommunicationFactory::kScreen) m_blockAreas.erase(block);
  });
}

// Addresses are registered and looked up by port and station together, so both sides must reduce
// an unused station to 0 in the same way; otherwise the lookup misses the block.
int CDeviceCorvaneJVQ2020::StationFor(int port, int station) const { return IsPLCStationUsed(port) ? station : 0; }

// Turns a device address into the place where its value stands in the screen's polled data. On a
// byte-addressed port the part past the bit areas is halved: with the bit areas ending at 4, a
// mapped position of 14 becomes 4 + 10 / 2 = 9.
WORD CDeviceCorvaneJVQ2020::MapScreenAddress(int port, int station, int address, int wordCount, BOOL isWord) const {
  // The count stays zero until CompileScreenComm writes it. Until then the device address comes
  // back unchanged, which CollectControlComm relies on when it registers the address it reads out
  // of a condition record.
  if (GetPackageU16(m_screenHeader + kCommCountOffset) == 0) return static_cast<WORD>(address);
  WORD position = CCompileExCommunicationFactory::GetInstance().MapAddress(
      CCompileExCommunicationFactory::kScreen, static_cast<WORD>(port), static_cast<WORD>(station),
      static_cast<WORD>(address), static_cast<WORD>(wordCount), isWord);
  // An address that no block covers keeps its device address and is not reported.
  if (position == CCompileExCommunicationMG::kNotFound) return static_cast<WORD>(address);
  // Byte-addressed registers are mapped in bytes past the bit areas: the panel counts words.
  if (isWord && IsByteAddressing(port) && position >= m_wBitAreaEnd)
    position = static_cast<WORD>(m_wBitAreaEnd + (position - m_wBitAreaEnd) / 2);
  return position;
}

// What a control's address record is made of: the kind of address, where it is read and
// written, and the format and range the panel checks values against.
struct CDeviceCorvaneJVQ2020::tagAddressPlan {
  // Unless planning changes it, a plan has no address, and EncodePlan then yields an all-zero
  // record.
  int kind = kNoAddress;
  int readType = 0, readIndex = 0;
  int writeType = 0, writeIndex = 0;
  WORD format = record_fields::kFormatSignedWord;
  int hasRange = 0;
  double maximum = 0, minimum = 0;
  int hasDigits = 0;
  BYTE digits[2] = {};
  // Offset 8 holds a count instead of a range (ASCII text, QR code text); -1 for none.
  int countAt8 = -1;
  // Counted in words even on byte-addressed ports; EncodePlan does the doubling.
  int words = 1;
  // The address's own port and station where it is not the control's; -1 for the control's.
  int port = -1, station = -1;
};

namespace {

constexpr int kQrTextLimit = 256;
constexpr BYTE kHistoryScaleDigits = 5;

template <typename T>
T* As(CControlBase* control) {
  return dynamic_cast<T*>(control);
}

// Sets format, word count and range together, so the range is later written in the format it
// belongs to. A bit variable ignores the configured limits and always gets 0 to 1.
void TakeNumberFormat(CDeviceCorvaneJVQ2020::tagAddressPlan& plan, int varType, double maximum, double minimum) {
  plan.format = record_fields::FormatOfVarType(varType);
  plan.words = record_fields::WordsOfFormat(plan.format);
  plan.hasRange = 1;
  plan.maximum = varType == record_fields::kBit ? 1 : maximum;
  plan.minimum = varType == record_fields::kBit ? 0 : minimum;
}

// Data types go through a different conversion from the variable types above, so the two helpers
// are not interchangeable even though both take an int. No range is set, which leaves EncodePlan's
// default limits in the record.
void TakeDataType(CDeviceCorvaneJVQ2020::tagAddressPlan& plan, int varType) {
  plan.format = record_fields::FormatOfDataType(varType);
  plan.words = record_fields::WordsOfFormat(plan.format);
}

}  // namespace

// Fills the plan from the control's class and settings without touching the factory or a record.
// The variant picks one of several addresses: for a number 0 is the value, 1 its dynamic maximum
// and 2 its dynamic minimum; for a history curve with a dynamic scale 0 is the maximum and 1 the
// minimum. Other controls give the same plan for every variant.
void CDeviceCorvaneJVQ2020::PlanControlAddress(CControlBase* control, int variant, tagAddressPlan& plan) {
  const int type = control->GetType();
  plan = tagAddressPlan{};
  // Controls that normally have no address come here first; only a history curve's dynamic scale
  // or a page button's concurrency setting can still give them one.
  if (type < 8 || type > 37 || HasNoAddress(type)) {
    auto* history = type == CControlHistoryCurve::kType ? As<CControlHistoryCurve>(control) : nullptr;
    if (history && history->GetDynamicVertical() == 1 && (variant == 0 || variant == 1)) {
      // The dynamic scale reads its limits from registers of their own.
      tagHistoryCurveLinkRegs regs;
      const bool set = variant == 0 ? history->GetDynamicMaxLinkRegs(regs) : history->GetDynamicMinLinkRegs(regs);
      // Limits that are not set, or have a negative port, leave the plan without an address, so
      // nothing is registered for them.
      if (!set || regs.port < 0) return;
      plan.kind = kWordAddress;
      plan.port = regs.port;
      plan.station = regs.station;
      plan.readType = plan.writeType = regs.registerType;
      plan.readIndex = plan.writeIndex = regs.address;
      plan.hasDigits = 1;
      plan.digits[0] = kHistoryScaleDigits;
      return;
    }
    if (type == CControlPButton::kType) {
      auto* button = As<CControlPButton>(control);
      // 1 means a register and 2 a coil; with any other value, or when the cast fails, the button
      // has no address.
      const int concurrency = button ? button->GetConcurrency() : 0;
      if (concurrency == 1) {
        plan.kind = kWordAddress;
        TakeDataType(plan, button->GetVarType());
      } else if (concurrency == 2) {
        plan.kind = kCoilAddress;
      }
    }
    // A page button that was given a kind goes on below to take its register or coil from the
    // control like any other type.
    if (plan.kind == kNoAddress) return;
  } else {
    plan.kind = IsCoilType(type) ? kCoilAddress : kWordAddress;
  }
  // Coils are finished here: one bit, with no range or digits. Reading and writing share the coil
  // unless a bit button has a separate write coil.
  if (plan.kind == kCoilAddress) {
    plan.readType = plan.writeType = control->GetCoilType();
    plan.readIndex = plan.writeIndex = control->GetCoilAddr();
    plan.format = record_fields::kFormatBit;
    auto* bit = type == CControlBButton::kType ? As<CControlBButton>(control) : nullptr;
    if (bit && bit->IsRWAddressDiff()) {
      plan.writeType = bit->GetWriteCoil();
      plan.writeIndex = bit->GetWriteCoilAddress();
    }
    return;
  }
  plan.readType = plan.writeType = control->GetRegisterType();
  plan.readIndex = plan.writeIndex = control->GetRegisterAddr();
  // The first class that matches decides, so a class tested after one of its own bases would never
  // be reached. A control that matches none keeps the default of one signed word.
  if (auto* number = As<CControlNumber>(control)) {
    TakeNumberFormat(plan, number->GetVarType(), number->GetMax(), number->GetMin());
    plan.hasDigits = 1;
    plan.digits[0] = static_cast<BYTE>(number->GetIntegerCount());
    plan.digits[1] = static_cast<BYTE>(number->GetFloatCount());
    // The limits are tested before the separate write address, so a limit's record reads and
    // writes the limit's own register and never the value's write register.
    if (variant == 1 || variant == 2) {
      plan.readType = plan.writeType = number->GetDynamicValueRegister();
      plan.readIndex = plan.writeIndex = variant == 1 ? number->GetDynamicMaxAddress() : number->GetDynamicMinAddress();
    } else if (number->IsRWAddressDiff()) {
      plan.writeType = number->GetWriteRegister();
      plan.writeIndex = number->GetWriteRegisterAddress();
    }
  } else if (auto* readOnly = As<CControlDisplayKey>(control)) {
    TakeNumberFormat(plan, readOnly->GetVarType(), readOnly->GetMax(), readOnly->GetMin());
    plan.hasDigits = 1;
    plan.digits[0] = static_cast<BYTE>(readOnly->GetIntegerCount());
    plan.digits[1] = static_cast<BYTE>(readOnly->GetFloatCount());
  } else if (auto* panel = As<CControlPanel>(control)) {
    TakeNumberFormat(plan, panel->GetVarType(), panel->GetMax(), panel->GetMin());
  } else if (auto* dial = As<CControlPanelPic>(control)) {
    TakeNumberFormat(plan, dial->GetVarType(), dial->GetMax(), dial->GetMin());
    plan.hasDigits = 1;
    plan.digits[0] = static_cast<BYTE>(dial->GetIntegerCount());
    plan.digits[1] = static_cast<BYTE>(dial->GetFloatCount());
  } else if (auto* word = As<CControlWButton>(control)) {
    TakeDataType(plan, word->GetVarType());
  } else if (auto* choice = As<CControlDDList>(control)) {
    choice->AdjustAddressFormat(plan.format, plan.words);
  } else if (auto* pictures = As<CControlImageList>(control)) {
    pictures->AdjustAddressFormat(plan.format, plan.words);
  } else if (auto* list = As<CControlTextListBase>(control)) {
    TakeDataType(plan, list->GetVarType());
  } else if (auto* text = As<CControlAsciiTime>(control)) {
    const int display = text->GetDisplayType();
    // A full date and time takes six words, a date or a time alone three. Other displays are text
    // at two characters a word, rounded up: 5 characters take 3 words, while offset 8 still
    // receives 5.
    if (display == CControlAsciiTime::kFullDateTime) {
      plan.words = 6;
    } else if (display == CControlAsciiTime::kDateOnly || display == CControlAsciiTime::kTimeOnly) {
      plan.words = 3;
    } else {
      const int characters = std::max(0, text->GetTextLength());
      plan.countAt8 = characters;
      plan.words = (characters + 1) / 2;
    }
  } else if (auto* qr = As<CControlQRCodeGenerate>(control)) {
    // Text is held to 256 characters, so the code never asks for more than 128 words.
    const int characters = std::clamp(qr->GetTextLength(), 0, kQrTextLimit);
    plan.countAt8 = characters;
    plan.words = (characters + 1) / 2;
  }
}

// For callers that need only the record; the device address that EncodeAddress also reports is
// dropped.
int CDeviceCorvaneJVQ2020::EncodeControlAddress(CControlBase* control, BYTE* record, BOOL* isWord, int* wordCount,
                                                int variant) {
  int readAddress = 0;
  return EncodeAddress(control, record, isWord, wordCount, variant, readAddress);
}

// A null control keeps the empty plan, for which EncodePlan clears the record and returns 0.
int CDeviceCorvaneJVQ2020::EncodeAddress(CControlBase* control, BYTE* record, BOOL* isWord, int* wordCount,
                                         int variant, int& readAddress) {
  tagAddressPlan plan;
  if (control) PlanControlAddress(control, variant, plan);
  return EncodePlan(control, plan, record, isWord, wordCount, readAddress);
}

// Writes the 24-byte record: read position at 0, write address at 2, port, station and two
// permission bytes at 4 to 7, limits at 8 and 12, format at 20, digits at 22. readAddress receives
// the device address before mapping, because the record may hold a mapped position instead. It is
// not set when there is no address, so callers initialise it.
int CDeviceCorvaneJVQ2020::EncodePlan(CControlBase* control, const tagAddressPlan& plan, BYTE* record, BOOL* isWord,
                                      int* wordCount, int& readAddress) {
  std::memset(record, 0, kAddressRecordSize);
  if (isWord) *isWord = FALSE;
  if (wordCount) *wordCount = 1;
  if (!control || plan.kind == kNoAddress) return 0;
  const int port = plan.port >= 0 ? plan.port : control->GetCOMPort();
  record[4] = static_cast<BYTE>(port);
  record[5] = static_cast<BYTE>(plan.station >= 0 ? plan.station : control->GetEffectiveStation());
  record[6] = static_cast<BYTE>(control->GetOpePermissions());
  record[7] = static_cast<BYTE>(control->GetDspPermissions());
  const BOOL word = plan.kind == kWordAddress ? TRUE : FALSE;
  int writeAddress = 0;
  BOOL panel = FALSE;
  if (word) {
    // Reading and writing are tested separately, since their types may differ and only one of them
    // may be the panel's own. A panel address is used as its plain index, without conversion to a
    // device address.
    panel = IsPseudoRegisterType(port, plan.readType);
    readAddress = panel ? plan.readIndex : GetRegisterDeviceAddress(port, plan.readType, plan.readIndex);
    writeAddress = IsPseudoRegisterType(port, plan.writeType)
                       ? plan.writeIndex
                       : GetRegisterDeviceAddress(port, plan.writeType, plan.writeIndex);
    if (panel && plan.readIndex == kPanelClockIndex) CDefaultAttributes::GetInstance().RaiseRequiredFirmware(215, 1);
    // The full signed word range, 32767 and -32768, stands unless the plan has a range. A text
    // count is written last because it takes the place of the value at offset 8.
    PutPackageU16(record + 8, 0x7FFF);
    PutPackageU16(record + 12, 0x8000);
    if (plan.hasRange) record_fields::PutRange(record, plan.format, plan.maximum, plan.minimum);
    if (plan.countAt8 >= 0) PutPackageU16(record + 8, static_cast<WORD>(plan.countAt8));
    PutPackageU16(record + kFormatOffset, plan.format);
    if (plan.hasDigits) {
      record[22] = plan.digits[0];
      record[23] = plan.digits[1];
    }
  } else {
    panel = IsPseudoCoilType(port, plan.readType);
    readAddress = panel ? plan.readIndex : GetCoilDeviceAddress(port, plan.readType, plan.readIndex, TRUE);
    writeAddress = IsPseudoCoilType(port, plan.writeType)
                       ? plan.writeIndex
                       : GetCoilDeviceAddress(port, plan.writeType, plan.writeIndex, FALSE);
    PutPackageU16(record + 8, 1);
    PutPackageU16(record + 12, 0);
    PutPackageU16(record + kFormatOffset, record_fields::kFormatBit);
  }
  int words = word ? plan.words : 1;
  // A byte-addressed device is read in bytes, so a two-word value asks for 4. The panel's own
  // registers are not read from the device and keep their word count.
  if (word && !panel && IsByteAddressing(port)) words *= 2;
  // The station is cleared before the mapping below, which looks the address up under record[5].
  if (!IsPLCStationUsed(port)) record[5] = 0;
  WORD position = static_cast<WORD>(readAddress);
  // The flag goes into the format field, so this must follow the writing of the format, which
  // would wipe it out.
  if (panel) record[kFormatOffset] |= kPanelAddress;
  else position = MapScreenAddress(port, record[5], readAddress, words, word);
  // Only the read side is mapped to a position in the polled data; the write side keeps the
  // address the device itself uses.
  PutPackageU16(record, position);
  PutPackageU16(record + 2, static_cast<WORD>(writeAddress));
  if (isWord) *isWord = word;
  if (wordCount) *wordCount = words;
  // 0 does not mean failure: a panel address has a complete record but nothing to poll. 1 tells
  // the caller that the address must be registered.
  return panel ? 0 : 1;
}

// The trigger coil and the output (a coil or a register, by "Output type").
static bool MessageBoxPlans(CControlBase* control, CDeviceCorvaneJVQ2020::tagAddressPlan (&plans)[2]) {
  // For any other control the plans are left as they were and false is returned, so callers can
  // use this as the test for a message box.
  auto* box = As<CControlMessageBox>(control);
  if (!box) return false;
  plans[0] = {};
  plans[0].kind = CDeviceCorvaneJVQ2020::kCoilAddress;
  plans[0].readType = plans[0].writeType = control->GetCoilType();
  plans[0].readIndex = plans[0].writeIndex = control->GetCoilAddr();
  plans[1] = {};
  // Output type 1 is a coil; every other value is taken as a register holding one signed word.
  if (box->GetOutputType() == 1) {
    plans[1].kind = CDeviceCorvaneJVQ2020::kCoilAddress;
    plans[1].readType = plans[1].writeType = box->GetOutputCoil();
    plans[1].readIndex = plans[1].writeIndex = box->GetOutputCoilAddr();
  } else {
    plans[1].kind = CDeviceCorvaneJVQ2020::kWordAddress;
    plans[1].readType = plans[1].writeType = box->GetOutputRegister();
    plans[1].readIndex = plans[1].writeIndex = box->GetOutputRegisterAddr();
  }
  return true;
}

// The two records stand one after the other at offsets 12 and 36, so the caller's buffer must
// reach at least 60 bytes. The result is 1 when either address is read from the device.
int CDeviceCorvaneJVQ2020::EncodeMessageBoxAddresses(CControlBase* control, BYTE* record) {
  tagAddressPlan plans[2];
  if (!MessageBoxPlans(control, plans)) return 0;
  BOOL isWord = FALSE;
  int words = 0, readAddress = 0;
  int plc = EncodePlan(control, plans[0], record + 12, &isWord, &words, readAddress);
  // Set after the call, since EncodePlan clears the whole 24 bytes and writes no digits for a
  // coil.
  record[12 + 22] = 1;
  plc |= EncodePlan(control, plans[1], record + 36, &isWord, &words, readAddress);
  return plc;
}

// Encodes into a scratch record only to get the port, station, unit count and device address
// exactly as the final record will have them. Panel addresses and empty plans return 0 and add
// nothing to the read list.
void CDeviceCorvaneJVQ2020::RegisterPlan(CControlBase* control, const tagAddressPlan& plan) {
  BYTE record[kAddressRecordSize];
  BOOL isWord = FALSE;
  int words = 0, readAddress = 0;
  if (EncodePlan(control, plan, record, &isWord, &words, readAddress))
    CCompileExCommunicationFactory::GetInstance().AddAddress(CCompileExCommunicationFactory::kScreen, record[4],
                                                             record[5], control, static_cast<WORD>(readAddress),
                                                             static_cast<WORD>(words), isWord);
}

// Builds the record for the bit that controls whether the control is shown. The condition's bytes
// are port at 1, station at 2, coil type at 3 and index at 4. Unlike EncodePlan it returns 1 for a
// panel address too, so the caller has to test the panel flag before registering; 0 means there is
// no condition, and the record is then left untouched.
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
  // While the screen's reads are being collected this yields the device address itself;
  // MapConditionAddress later replaces it in the kept record.
  PutPackageU16(record, MapScreenAddress(port, record[5], readAddress, 1, FALSE));
  PutPackageU16(record + 2, static_cast<WORD>(GetCoilDeviceAddress(port, type, index, FALSE)));
  return 1;
}

// Second half of the condition's handling: CollectControlComm keeps a record with the device
// address, and this swaps in the position once CompileScreenComm has built the blocks. Call it
// once for each collected record, because a second call would look the position up as if it were
// an address.
void CDeviceCorvaneJVQ2020::MapConditionAddress(CControlBase* control) {
  const BYTE* kept = control ? control->GetCommRecord() : nullptr;
  // A panel record holds the panel's own index, which has no position among the polled blocks.
  if (!kept || (kept[kFormatOffset] & kPanelAddress)) return;
  if (GetPackageU16(m_screenHeader + kCommCountOffset) == 0) return;
  BYTE record[kAddressRecordSize];
  std::memcpy(record, kept, sizeof record);
  const WORD position = CCompileExCommunicationFactory::GetInstance().MapAddress(
      CCompileExCommunicationFactory::kScreen, record[4], record[5], GetPackageU16(record), 1, FALSE);
  // An address without a block leaves the kept record as it was.
  if (position == CCompileExCommunicationMG::kNotFound) return;
  PutPackageU16(record, position);
  control->SetCommRecord(record);
}

// Registers all the reads one control needs on the screen, and must run before CompileScreenComm
// builds the blocks from them. The display condition comes first, so it is registered even for
// controls whose remaining reads are handled by CollectCurveComm.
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
    // Removes a record kept from before, so that MapConditionAddress finds nothing to map for a
    // control without a condition.
    control->ClearCommRecord();
  }
  if (CollectCurveComm(control)) return 0;
  auto* number = As<CControlNumber>(control);
  auto* history = As<CControlHistoryCurve>(control);
  // One pass for each address PlanControlAddress can give: value, maximum and minimum for a number
  // with dynamic limits, maximum and minimum for a dynamic curve scale, otherwise a single one.
  const int variants = number && number->IsDynamicMaxMin() ? 3 : history && history->GetDynamicVertical() == 1 ? 2 : 1;
  for (int variant = 0; variant < variants; ++variant) {
    tagAddressPlan plan;
    PlanControlAddress(control, variant, plan);
    RegisterPlan(control, plan);
  }
  tagAddressPlan plans[2];
  if (MessageBoxPlans(control, plans))
    for (const tagAddressPlan& plan : plans) RegisterPlan(control, plan);
  return 0;
}

// Builds the blocks from the collected addresses, lays them end to end in the screen's polled data
// and writes their count and first offset to the header. It returns their size at 12 bytes a
// block, so three blocks give 36. Controls have to be collected before this and can be mapped to
// positions only after it.
int CDeviceCorvaneJVQ2020::CompileScreenComm(CScreenBase* /*screen*/) {
  if (!m_pScreenNodes) return 0;
  CCompileExCommunicationFactory::GetInstance().BuildAll();
  UINT total = 0, global = 0, blocks = 0;
  ForEachBlock([&](WORD port, WORD station, MOULD_COMM_LIST* block, DWORD kind) {
    // Blocks of the shared areas stay in the factory from screen to screen: what they were
    // before the function codes replaced their area kind is remembered once.
    tagBlockArea& area = m_blockAreas.try_emplace(block, tagBlockArea{block->kind, block->count, 0}).first->second;
    const UINT offset = m_pScreenNodes->AddNode(kCommNode, 0, reinterpret_cast<BYTE*>(block), sizeof *block, 0);
    // Only the first block's offset goes into the header, beside the count written after the walk.
    if (blocks++ == 0) PutPackageU32(m_screenHeader + kFirstCommOffset, offset);
    block->port = static_cast<BYTE>(port);
    block->station = static_cast<BYTE>(station);
    block->reserved1 = 0;
    // A finalized block keeps the offset it was given, as FinalizeCommBlocks may already have
    // converted it and will not do so again.
    if (!area.finalized) block->offset = static_cast<WORD>(total);
    // The remembered kind and count are used because a shared block's own fields may already hold
    // a function code and a converted count. A coil block of 20 bits takes 2 words.
    const UINT words = area.kind == CCompileExCommunicationMG::kCoils ? BitWords(area.count) : area.count;
    total += words;
    // Ends up as the end of the last coil block; MapScreenAddress and FinalizeCommBlocks halve
    // byte positions only from there on.
    if (area.kind == CCompileExCommunicationMG::kCoils) m_wBitAreaEnd = static_cast<WORD>(total);
    if (kind & (CCompileExCommunicationFactory::kSystemAreas | CCompileExCommunicationFactory::kDataLinks))
      global += words;
  });
  // From here on MapScreenAddress returns positions instead of device addresses, provided there is
  // at least one block.
  PutPackageU16(m_screenHeader + kCommCountOffset, static_cast<WORD>(blocks));
  m_wScreenCommWords = static_cast<WORD>(total < kMinCommWords ? kMinCommWords : total);
  BYTE* system = m_pSystemBlock ? m_pSystemBlock.get() : nullptr;
  // Written only while it is still zero, so later screens keep the first size stored. The size is
  // in bytes: 127 shared words give 254 and fit, 128 give 256 and fail the compile.
  if (system && system[kGlobalCommOffset] == 0) {
    // One byte holds the global part: a larger one would wrap and the panel would read the
    // screens' values from the wrong place.
    if (2 * global > kGlobalPartLimit) Fail(kGlobalPartText, nullptr);
    else system[kGlobalCommOffset] = static_cast<BYTE>(2 * global);
  }
  return static_cast<int>(12 * blocks);
}

// Turns the blocks from the form used for mapping into the one the panel polls with: the area kind
// becomes a function code, and byte counts and offsets become words. It needs the areas
// CompileScreenComm remembered and skips blocks that have none.
void CDeviceCorvaneJVQ2020::FinalizeCommBlocks() {
  ForEachBlock([this](WORD port, WORD, MOULD_COMM_LIST* block, DWORD) {
    auto known = m_blockAreas.find(block);
    // Shared blocks come by again with every screen; without this mark their counts and offsets
    // would be halved each time.
    if (known == m_blockAreas.end() || known->second.finalized) return;
    known->second.finalized = 1;
    // The kind is taken from the remembered area because block->kind is overwritten with the
    // function code below.
    if (known->second.kind == CCompileExCommunicationMG::kCoils) {
      block->kind = static_cast<BYTE>(GetFunctionCode(port, FALSE, TRUE));
      WORD start = block->start;
      if (BitToWordAddress(port, &start)) block->count = static_cast<BYTE>(BitWords(block->count));
    } else {
      if (IsByteAddressing(port)) {
        // Bytes to words, rounded up: 5 bytes become 3 words.
        block->count = static_cast<BYTE>((block->count + 1) / 2);
        // The same halving as in MapScreenAddress, so that the blocks and the records pointing
        // into them agree: with the bit areas ending at 4, offset 10 becomes 7.
        if (block->offset >= m_wBitAreaEnd)
          block->offset = static_cast<WORD>(m_wBitAreaEnd + (block->offset - m_wBitAreaEnd) / 2);
      }
      block->kind = static_cast<BYTE>(GetFunctionCode(port, TRUE, TRUE));
    }
    // Tested after the count has been converted, so a block of two bytes, now one word, also
    // changes from code 16 to code 6.
    if (block->kind == kWriteMultiple && block->count == 1) block->kind = kWriteSingle;
  });
}

// Registers a data link's address and replaces the caller's address and station with the device's.
// It returns 0 when that was done, and 1 for a null pointer or a panel address, in which case both
// values are unchanged and nothing is registered.
int CDeviceCorvaneJVQ2020::ConvertCommAddress(int port, int* station, BOOL isWord, int type, int* address,
                                              int wordCount) {
  if (!station || !address) return 1;
  if (isWord) {
    if (IsPseudoRegisterType(port, type)) return 1;
    *address = GetRegisterDeviceAddress(port, type, *address);
  } else {
    if (IsPseudoCoilType(port, type)) return 1;
    *address = GetCoilDeviceAddress(port, type, *address, TRUE);
    // A coil is always registered as a single bit, whatever count the caller passed.
    wordCount = 1;
  }
  *station = StationFor(port, *station);
  // Added to the data link area rather than the screen's, so CompileScreenComm counts its words
  // into the global part; no control belongs to it.
  CCompileExCommunicationFactory::GetInstance().AddAddress(CCompileExCommunicationFactory::kDataLinks,
                                                           static_cast<WORD>(port), static_cast<WORD>(*station), nullptr,
                                                           static_cast<WORD>(*address), static_cast<WORD>(wordCount),
                                                           isWord);
  return 0;
}
