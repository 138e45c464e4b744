// The project file: header, device, screens, project fields and the optional sections.
#include <algorithm>
#include <cstring>
#include <vector>

#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/AutoPrintMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/GifManagement.h"
#include "datafeatures/GlobalAttributes.h"
#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "foundation/common/ByteReader.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/Language.h"
#include "project/PrjSaveNodesMG.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"
#include "project/StartupDisplayMG.h"
#include "project/SystemFontsMG.h"

namespace {

// Turns the project into one memory block and back. Load checks the header, replaces the device
// and then the screens that refer to it, reads the project fields and offers the remaining bytes
// to the sections in turn. Save goes through the same order twice, first for the sizes and then
// for the bytes, and fails when the two disagree. SectionAt fixes the section order for both
// directions. The string table depends on marks set while other records are sized or written, so
// the order of these calls matters.
constexpr int kSectionCount = 11;
// This index has to match the place of the string table in both kSectionNames and SectionAt; a
// section inserted before it shifts all three.
constexpr int kUnicodeSection = 5;
constexpr LPCSTR kSectionNames[kSectionCount] = {"alarms", "data saving", "recipes", "SFNK", "gif library",
                                                 "string table", "STUP", "KSPA", "dipC", "TSXG", "vnsP"};
constexpr UINT kKeyLength = 3;
// The key and the version together make 3 + 8 = 11 bytes, the least that CheckHeader accepts.
constexpr UINT kVersionOffset = 3;
constexpr UINT kVersionSize = 8;

// The lengths are bounded by the array sizes, because a text that fills its array has no
// terminating zero.
void MarkPrintTexts(CCustomPrintMG& print) {
  CUnicodeStringMG& strings = CUnicodeStringMG::GetInstance();
  for (int i = 0; i < print.GetCount(); ++i) {
    for (const auto& line : print.GetNode(i)->GetRecord().lines) {
      strings.MarkTextUsed(CString(line.preamble, static_cast<int>(strnlen(line.preamble, sizeof(line.preamble)))));
      strings.MarkTextUsed(CString(line.postfix, static_cast<int>(strnlen(line.postfix, sizeof(line.postfix)))));
    }
  }
}

}  // namespace

LPCSTR CProject::SectionName(int index) { return index >= 0 && index < kSectionCount ? kSectionNames[index] : "end"; }

int CProject::SectionCount() const { return kSectionCount; }

// The gif library and the string table are singletons, not members of the project. The other
// sections belong to it, and callers skip a null one. The pointer is only lent.
COM_INTERFACE_EX::ISerialize* CProject::SectionAt(int index) const {
  switch (index) {
    case 0: return m_pAlarms.get();
    case 1: return m_pHistory.get();
    case 2: return m_pRecipes.get();
    case 3: return m_pSystemFonts.get();
    case 4: return &CGifManagement::GetInstance();
    case kUnicodeSection: return &CUnicodeStringMG::GetInstance();
    case 6: return m_pStartup.get();
    case 7: return m_pAutoPrint.get();
    case 8: return m_pCustomPrint.get();
    case 9: return m_pDataLinks.get();
    case 10: return m_pSaveNodes.get();
    default: return nullptr;
  }
}

// Success has a side effect: the file's version goes into the global attributes before any record
// is read. A header that fails leaves the stored version as it was.
int CProject::CheckHeader(const BYTE* header, int length) {
  if (!header || length < static_cast<int>(kVersionOffset + kVersionSize)) return 0;
  const CString key = CLanguage::GetInstance().LoadText(kKeyTextId);
  const auto keyLength = static_cast<std::size_t>(key.GetLength());
  if (keyLength > static_cast<std::size_t>(length) || std::memcmp(header, key.GetString(), keyLength) != 0) return 0;
  double version = 0;
  COMMON_EX::CByteReader reader(header + keyLength, static_cast<std::size_t>(length) - keyLength);
  if (!reader.ReadDouble(version)) return 0;
  CGlobalAttributes::GetInstance().SetProjectVersion(version);
  return 1;
}

// Returns -1 so that a caller can refuse in one statement. LoadFixedParts also calls it just to
// fill the report and then returns 0, when part of the file can be kept.
int CProject::Refuse(UINT offset, LPCSTR part) {
  m_loadReport.complete = 0;
  m_loadReport.offset = offset;
  m_loadReport.part = part;
  return -1;
}

int CProject::Load(const BYTE* data, UINT length) {
  m_loadReport = tagLoadReport{};
  if (!data || length < kHeaderSize) return Refuse(0, "header");
  if (!CheckHeader(data, static_cast<int>(kHeaderSize))) return Refuse(0, "header");
  std::size_t position = kHeaderSize;
  // On 1 the sections follow; on 0 they are not tried, because the bytes at this position are the
  // rest of a broken record.
  const int fixed = LoadFixedParts(data, length, position);
  if (fixed < 0) return -1;
  // The file stops inside its screens or the project fields: what was read whole is the
  // project, the rest defaults.
  if (fixed == 0) return static_cast<int>(position);
  LoadSections(data, length, position);
  return static_cast<int>(position);
}

// The device, the screens and the project fields: without any of them the file is refused.
int CProject::LoadFixedParts(const BYTE* data, UINT length, std::size_t& position) {
  COMMON_EX::CByteReader reader(data, length);
  reader.Seek(position);
  WORD type = 0;
  // The type is only peeked at: position does not move, so the device's own Load starts at the
  // same two bytes.
  if (!reader.ReadU16(type)) return Refuse(static_cast<UINT>(position), "device");
  // The screens must not keep the device that is about to go.
  if (m_pScreens) m_pScreens->SetDevice(nullptr);
  // The assignment destroys the previous device at once, and a later refusal does not bring it
  // back.
  m_pDevice = CDeviceCollection::GetInstance().CreateDevice(type);
  if (!m_pDevice) return Refuse(static_cast<UINT>(position), "device");
  m_pDevice->SetProject(this);
  const int deviceUsed = m_pDevice->Load(data + position, static_cast<UINT>(length - position));
  if (deviceUsed <= 0) return Refuse(static_cast<UINT>(position), "device");
  position += static_cast<std::size_t>(deviceUsed);

  // Both refer to screens of the old list, which is destroyed when the new one is assigned below.
  m_pActiveScreen = nullptr;
  m_openedScreens.RemoveAll();
  m_pScreens = std::make_unique<CScreensList>();
  m_pScreens->SetDevice(m_pDevice.get());
  const int screensUsed = m_pScreens->Load(data + position, static_cast<UINT>(length - position));
  if (screensUsed < 0) {
    // The list counts its stop offset from its own start. If the screens begin at 400 and the list
    // stops at 1500, the report and the returned position are both 1900.
    const UINT stop = static_cast<UINT>(position + m_pScreens->GetLoadStopOffset());
    Refuse(stop, "screens");
    if (!m_pScreens->KeepWholeScreens()) return -1;
    position = stop;
    return 0;
  }
  position += static_cast<std::size_t>(screensUsed);

  reader.Seek(position);
  WORD reserved = 0;
  DWORD autoSave = 0;
  BYTE block[sizeof(m_reserved)] = {};
  // The values go into locals first, so a file that ends within these 22 bytes changes none of the
  // members, and position stays at the start of the fields.
  if (!reader.ReadU16(reserved) || !reader.ReadU32(autoSave) || !reader.ReadBytes(block, sizeof(block))) {
    Refuse(static_cast<UINT>(position), "project fields");
    return 0;
  }
  m_wReserved = reserved;
  m_dwAutoSavePending = autoSave;
  std::memcpy(m_reserved, block, sizeof(block));
  position += kProjectFieldsSize;
  return 1;
}

// Each section reads what it recognises; bytes none of them recognise are left, and the
// report names the section after which they were found.
void CProject::LoadSections(const BYTE* data, UINT length, std::size_t& position) {
  LPCSTR lastRead = "project fields";
  // A section that takes nothing leaves position alone, so the next one is offered the same bytes;
  // that is how an absent section is passed over. No section gets a second turn, so the file order
  // has to be that of SectionAt.
  for (int i = 0; i < SectionCount() && position < length; ++i) {
    COM_INTERFACE_EX::ISerialize* section = SectionAt(i);
    if (!section) continue;
    const int used = section->Load(data + position, static_cast<UINT>(length - position));
    if (used <= 0) continue;
    // The step is capped at what is left: beyond length, the unsigned length - position would
    // wrap. With 100 bytes left and 120 reported, position moves by 100.
    position += static_cast<std::size_t>(used) <= length - position ? static_cast<std::size_t>(used) : length - position;
    lastRead = SectionName(i);
  }
  m_loadReport.complete = position == length ? 1 : 0;
  m_loadReport.offset = static_cast<UINT>(position);
  m_loadReport.part = lastRead;
}

void CProject::WriteHeader(BYTE* header) const {
  std::memset(header, 0, kHeaderSize);
  CLanguage& language = CLanguage::GetInstance();
  const CString key = language.LoadText(kKeyTextId);
  // The key is cut at 50 - 8 = 42 bytes so that the version always fits behind it.
  const auto keyLength = std::min<std::size_t>(static_cast<std::size_t>(key.GetLength()), kHeaderSize - kVersionSize);
  std::memcpy(header, key.GetString(), keyLength);
  // This is the version of the running software, not the one CheckHeader read from the file.
  COMMON_EX::CByteWriter(header + keyLength, kVersionSize).WriteDouble(CGlobalAttributes::GetInstance().GetSoftwareVersion());
  const CString company = language.LoadText(kCompanyTextId);
  // With a key of three characters the company text starts at byte 11 and has room for 39 bytes; a
  // longer one is cut.
  const std::size_t companyOffset = keyLength + kVersionSize;
  std::memcpy(header + companyOffset, company.GetString(),
              std::min<std::size_t>(static_cast<std::size_t>(company.GetLength()), kHeaderSize - companyOffset));
}

void CProject::WriteProjectFields(BYTE* out) const {
  COMMON_EX::CByteWriter writer(out, kProjectFieldsSize);
  writer.WriteU16(m_wReserved);
  writer.WriteU32(m_dwAutoSavePending);
  writer.WriteBytes(m_reserved, sizeof(m_reserved));
}

// The string table keeps only the entries marked while the records before it were written;
// what the later sections use is marked here, through their size queries and their texts.
void CProject::MarkTextsOfLaterSections() {
  for (int i = kUnicodeSection + 1; i < SectionCount(); ++i) {
    // The size is dropped here; the call is made for the marks it sets.
    if (COM_INTERFACE_EX::ISerialize* section = SectionAt(i)) section->Save(nullptr, 0);
  }
  if (m_pCustomPrint) MarkPrintTexts(*m_pCustomPrint);
}

// A section writes exactly the bytes its size query gives, or the save fails (0): one that
// wrote fewer or none would leave a file that reads back as another project.
std::size_t CProject::SaveSections(BYTE* out, UINT capacity, std::size_t position) {
  for (int i = 0; i < SectionCount(); ++i) {
    COM_INTERFACE_EX::ISerialize* section = SectionAt(i);
    if (!section) continue;
    // The marks must be complete before the table's own size query below, in the sizing pass as
    // well as in the writing pass.
    if (i == kUnicodeSection) MarkTextsOfLaterSections();
    const int size = section->Save(nullptr, 0);
    if (size <= 0) continue;
    // The failure value 0 cannot be mistaken for a position, since the header alone already takes
    // 50 bytes.
    if (out && section->Save(out + position, static_cast<UINT>(capacity - position)) != size) return 0;
    position += static_cast<std::size_t>(size);
  }
  return position;
}

int CProject::Save(BYTE* out, UINT capacity) {
  CUnicodeStringMG::GetInstance().ClearUsedMarks();
  std::size_t size = kHeaderSize + kProjectFieldsSize;
  // A negative answer counts as no bytes, and the writing pass then skips the device.
  const int deviceSize = m_pDevice ? std::max(0, m_pDevice->Save(nullptr, 0)) : 0;
  size += static_cast<std::size_t>(deviceSize);
  if (m_pScreens) size += static_cast<std::size_t>(std::max(0, m_pScreens->Save(nullptr, 0)));
  size = SaveSections(nullptr, 0, size);
  if (!out) return static_cast<int>(size);
  // One size query, then each record written once; short room writes nothing, and so does a
  // record that writes other than its size.
  if (capacity < size) return 0;
  // The writing pass starts from the same empty marks as the sizing pass, so that the string table
  // comes out at the same size.
  CUnicodeStringMG::GetInstance().ClearUsedMarks();
  WriteHeader(out);
  std::size_t position = kHeaderSize;
  if (m_pDevice && deviceSize > 0) {
    if (m_pDevice->Save(out + position, capacity - position) != deviceSize) return 0;
    position += static_cast<std::size_t>(deviceSize);
  }
  if (m_pScreens) {
    COMMON_EX::CByteWriter writer(out + position, capacity - position);
    m_pScreens->WriteRecord(writer);
    if (writer.Failed()) return 0;
    position += writer.Size();
  }
  // The screens' size is not compared on its own, so the room is tested again before the fields
  // are written without a check.
  if (capacity - position < kProjectFieldsSize) return 0;
  WriteProjectFields(out + position);
  position += kProjectFieldsSize;
  position = SaveSections(out, capacity, position);
  // The final comparison catches any difference between the passes, including the 0 from a section
  // that failed.
  return position == size ? static_cast<int>(size) : 0;
}
