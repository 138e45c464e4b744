// The project's compile: the download package through the device's backend, and the whole
// image of a first-generation panel, laid out here.
#include <cstring>
#include <memory>
#include <new>

#include "datafeatures/HistoryDataMG.h"
#include "devices/DeviceBase.h"
#include "devices/compiler/CompileExASCIIFontMG.h"
#include "devices/compiler/CompileExDataMG.h"
#include "devices/compiler/CompileExImageMG.h"
#include "devices/compiler/FirstGenerationImage.h"
#include "foundation/common/ByteWriter.h"
#include "foundation/common/HADEXSerialAttri.h"
#include "foundation/common/Language.h"
#include "platform/win/AppendedResources.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"
#include "project/ScreensList.h"

namespace {

// Builds what is downloaded to a panel, along two separate paths. Compile empties the shared
// managers, has the device and the screens produce their sections, then joins the collected nodes
// into one new buffer that passes to the caller. CompileFirstGeneration writes header, screens and
// checksum straight into the caller's buffer, using a size query of the screens to place
// everything. The managers are singletons, so what a compile leaves in them stays until the next
// Compile or ClearCompileCaches.
constexpr UINT kTooManyFontsTextId = 321;
constexpr UINT kFirstGenerationHeaderSize = first_generation::kHeaderSize;
constexpr UINT kPortRecordOffset = first_generation::kPortRecordOffset;
constexpr UINT kCrcSize = first_generation::kCrcSize;

// Code 3 has no case of its own: a rate other than the five listed comes out as 3.
WORD BaudRateCode(int baudRate) {
  switch (baudRate) {
    case 4800: return 0;
    case 9600: return 1;
    case 19200: return 2;
    case 57600: return 4;
    case 115200: return 5;
    default: return 3;
  }
}

// Bit 0x100 is set for any port with settings, so 0 can only mean that there are none. The baud
// code fills the low bits and the line format is added above it: 9600 baud, 8 data bits, 1 stop
// bit and parity 2 give 0x100 + 1 + 0x10 + 0x80 = 0x191.
WORD SerialFlags(COM_HARDWARE_ATTRIBUTES_EX::CHADEXSerialAttri* serial) {
  if (!serial) return 0;
  WORD flags = static_cast<WORD>(0x100 + BaudRateCode(serial->GetBaudRate()));
  if (serial->GetDataBits() == 8) flags |= 0x10;
  if (serial->GetStopBits() == 2) flags |= 0x20;
  if (serial->GetParity() == 1) flags |= 0x40;
  if (serial->GetParity() == 2) flags |= 0x80;
  return flags;
}

}  // namespace

int CProject::Compile(BYTE*& package, CString& error) {
  package = nullptr;
  if (!m_pDevice || !m_pScreens) return 0;
  m_pDevice->SetProject(this);
  CDefaultAttributes::GetInstance().ResetRequiredFirmware();
  CCompileExImageMG::GetInstance().RemoveAll();
  // Nodes left from an earlier compile would be counted in the total length and written into this
  // package.
  CCompileExDataMG& nodes = CCompileExDataMG::GetInstance();
  nodes.RemoveAll();

  const int compilesFonts = m_pDevice->NeedsFontCompile();
  if (compilesFonts) {
    CCompileExASCIIFontMG& fonts = CCompileExASCIIFontMG::GetInstance();
    // The font manager outlives a compile, so old marks go before the screens collect the fonts
    // that get indexes here.
    fonts.ClearUsedMarks();
    m_pScreens->CollectFonts();
    if (!fonts.AssignFontIndexes()) {
      // The renders just started must end before anything else uses the fonts; a render
      // that never ends changes nothing here, the compile is refused either way.
      fonts.WaitForThreads();
      error = CLanguage::GetInstance().LoadText(kTooManyFontsTextId);
      return 0;
    }
  }
  m_pDevice->CompileSystemBlock();
  m_pScreens->CompileScreens();
  m_pDevice->EmitAlarmTable();
  // The font section reads the glyphs: none may still be being written.
  if (compilesFonts && !CCompileExASCIIFontMG::GetInstance().WaitForThreads()) return 0;
  m_pDevice->CompileFonts();
  m_pDevice->CompileRecipeTable(1);
  m_pDevice->CompileStartupSection();
  m_pDevice->CompileNoLoadSection();
  m_pDevice->CompileRegisterAreaSection();
  m_pDevice->CompileEditLanguageSection();
  m_pDevice->CompileAutoPrintSection();
  m_pDevice->CompileCustomPrintSection();
  m_pDevice->CompilePasswordJumpSection();
  m_pDevice->CompileEditImageSection();
  m_pDevice->CompileUSBPasswordSection();
  m_pDevice->CompileDataLinkSection();
  m_pDevice->CompileHistoryTitleSection();
  m_pDevice->EmitHistoryTable();

  // The sections return nothing that is checked one by one; the device is asked once, after the
  // last of them, and before any memory is taken for the image.
  if (m_pDevice->GetCompileFailure(error)) return 0;
  const UINT length = nodes.GetTotalLength();
  // The smart pointer frees the image on the early return below; a failed allocation gives null
  // instead of an exception, and the compile then returns 0.
  std::unique_ptr<BYTE[]> image(new (std::nothrow) BYTE[length ? length : 1]);
  if (!image || nodes.WriteImage(image.get(), length) != length) return 0;
  // This works on the joined image, so it has to follow WriteImage.
  m_pDevice->FinishPackage(image.get());
  package = image.release();
  return static_cast<int>(length);
}

int CProject::CompileFirstGeneration(BYTE* buffer, UINT size) {
  if (!m_pScreens) return 0;
  const DWORD dataAddress = static_cast<DWORD>(CDefaultAttributes::GetInstance().GetDataAddress());
  if (!buffer) {
    m_pScreens->SetFirstGenerationBase(dataAddress + kFirstGenerationHeaderSize);
    const int screens = m_pScreens->CompileFirstGeneration(nullptr, 0);
    return screens + static_cast<int>(kFirstGenerationHeaderSize + kCrcSize);
  }
  // The write must not trust that the caller asked first: a short buffer gets nothing.
  const int screensSize = m_pScreens->CompileFirstGeneration(nullptr, 0);
  const UINT needed = static_cast<UINT>(screensSize) + kFirstGenerationHeaderSize + kCrcSize;
  // This test also protects the clearing below: size - needed is unsigned and would wrap for a
  // short buffer.
  if (screensSize <= 0 || size < needed) return 0;

  // Every byte up to the checksum is written below; only the header's gaps, the checksum
  // (taken over itself as zeros) and the room past the image are cleared.
  std::memset(buffer, 0, kFirstGenerationHeaderSize);
  std::memset(buffer + needed - kCrcSize, 0, size - needed + kCrcSize);
  const DWORD screenCount = static_cast<DWORD>(m_pScreens->GetScreenCount());
  COMMON_EX::CByteWriter header(buffer, kFirstGenerationHeaderSize);
  header.WriteU32(needed);
  // The address lies 8 bytes plus 4 per screen before the end of the image: with three screens it
  // is dataAddress + needed - 20.
  header.WriteU32(dataAddress + needed - 8 - 4 * screenCount);
  header.WriteU32(dataAddress + kPortRecordOffset);
  header.WriteZeros(8);
  header.WriteU16(100);
  header.WriteU16(100);
  header.WriteU32(0);
  header.WriteU16(100);
  header.WriteU16(8);
  header.WriteU16(110);
  header.WriteU16(8);
  header.WriteU16(static_cast<WORD>(m_pScreens->GetScreenCount() ? m_pScreens->GetPortProtocolId(0) : 0));
  header.WriteU16(10);
  header.WriteU16(300);
  header.WriteU16(SerialFlags(GetPortSerialSettings(0)));
  header.WriteU32(0);

  const int written = m_pScreens->CompileFirstGeneration(buffer + kFirstGenerationHeaderSize,
                                                          needed - kFirstGenerationHeaderSize - kCrcSize);
  // The length and the address in the header were computed from the queried size, so screens that
  // write another number of bytes make the image useless.
  if (written != screensSize) return 0;
  // The sum covers all bytes of the image, so it is taken after the last other write; anything
  // changed later would no longer match it.
  const DWORD crc = platform::Crc32(buffer, needed);
  COMMON_EX::CByteWriter(buffer + needed - kCrcSize, kCrcSize).WriteU32(crc);
  return static_cast<int>(needed);
}

// Compile empties both managers itself when it starts, but it does not release the kept surfaces;
// that happens here.
void CProject::ClearCompileCaches() {
  CCompileExDataMG::GetInstance().RemoveAll();
  CCompileExImageMG::GetInstance().RemoveAll();
  CCompileExImageMG::GetInstance().ReleaseKeptSurfaces();
}

DWORD CProject::GetMaxPackageSize() const { return m_pDevice ? m_pDevice->GetMaxPackageSize() : 0; }

// The days are counted in 64 bits: a large store times a long interval passes 32 bits.
void CProject::GetStorageEstimate(int& available, DWORD& records, double& days) const {
  available = 0;
  records = 0;
  days = 0;
  const DWORD figure = m_pDevice ? m_pDevice->GetStorageRecordCount() : 0;
  if (!figure) return;
  available = 1;
  records = figure;
  if (GetSystemParameter(48) != 0 || !m_pHistory || m_pHistory->GetCount() == 0) return;
  const unsigned long long seconds = static_cast<unsigned long long>(records) * m_pHistory->GetInterval();
  // The division is done in integers, so only whole days count: 100000 records at an interval of
  // 10 seconds are 1000000 seconds, which gives 11 days.
  days = static_cast<double>(seconds / 86400);
}

void CProject::RenewHistoryId() {
  if (m_pHistory) m_pHistory->RenewListId();
}
