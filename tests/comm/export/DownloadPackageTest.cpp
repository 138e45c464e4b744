// The export formats: the settings block of an exported executable, the raw binary file, the
// USB upgrade file, project names from paths, and exported copies of the export probe that
// report what they carry when they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "comm/ModbusRtuCodec.h"
#include "comm/export/DownloadPackage.h"
#include "editor/TavolexAppState.h"
#include "platform/ResourceTestSupport.h"
#include "platform/win/AppendedResources.h"
#include "platform/win/CodePage.h"
#include "project/DefaultAttributes.h"
#include "project/Project.h"

namespace {

using resource_test::CTemporaryFolder;
using Bytes = std::vector<BYTE>;

// The same size gives the same bytes each time (3, 10, 17, ...), so tests can rebuild the expected
// package instead of keeping it.
Bytes SamplePackage(std::size_t size) {
  Bytes package(size);
  for (std::size_t i = 0; i < size; ++i) package[i] = static_cast<BYTE>(i * 7 + 3);
  return package;
}

Bytes ReadBytes(const std::filesystem::path& path) {
  const std::string text = resource_test::ReadFile(path);
  return Bytes(text.begin(), text.end());
}

// Reads a little-endian word: E8 03 gives 0x03E8 = 1000.
WORD Word(const Bytes& bytes, std::size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); }

// Each byte is widened to DWORD before its shift; as a promoted int, a high byte of 0x80 or more
// would be shifted into the sign bit.
DWORD Dword(const Bytes& bytes, std::size_t at) {
  return static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
         static_cast<DWORD>(bytes[at + 2]) << 16 | static_cast<DWORD>(bytes[at + 3]) << 24;
}

// The panel's view of a USB upgrade file: every 8-byte word from offset 8 on is XORed with
// the format's constant plus the CRC stored at offset 6.
Bytes UnscrambleAsPanel(Bytes file) {
  // The CRC lies in the first eight bytes, which are stored plain, so the key can be formed before
  // anything is unscrambled. XOR undoes itself, so the same function also seals a plain file,
  // provided its CRC is already in place.
  const unsigned long long value = CDownloadPackage::kUpgradeScrambleConstant + Word(file, 6);
  // Starts at word 1 to leave bytes 0-7 alone. Only whole words are treated, which is enough
  // because file lengths are multiples of 16.
  for (std::size_t word = 1; word < file.size() / 8; ++word)
    for (int i = 0; i < 8; ++i) file[8 * word + i] ^= static_cast<BYTE>(value >> (8 * i));
  return file;
}

class UsbUpgradeFile : public testing::Test {
 protected:
  // The current project is global and changes what an export writes, so it is cleared after each
  // test.
  void TearDown() override { theApp.SetCurrentProject(nullptr); }

  // Every call writes the same path and returns its bytes, so a later export does not disturb an
  // earlier result. The check is an EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  Bytes Export(const Bytes& package, const char* password) {
    const auto path = m_folder / "HMI_DAT.UPT";
    EXPECT_TRUE(CDownloadPackage::GetInstance().ExportUsbUpgradeFile(path.c_str(), package.data(),
                                                                     static_cast<DWORD>(package.size()), password));
    return ReadBytes(path);
  }

  CTemporaryFolder m_folder;
};

}  // namespace

TEST(DownloadPackageFormat, SettingsBlockAndParsing) {
  BYTE block[16];
  CDownloadPackage::BuildSettingsBlock(block, 1000, 2030);
  // After eight fixed bytes come two little-endian numbers: the size 1000 = 0x3E8 as E8 03 00 00
  // and the model 2030 = 0x7EE as EE 07 00 00.
  const BYTE expected[16] = {0x1F, 0x5A, 0x16, 0x17, 0xB8, 0xB4, 0xAF, 0xBB, 0xE8, 0x03, 0, 0, 0xEE, 0x07, 0, 0};
  EXPECT_EQ(std::memcmp(block, expected, sizeof block), 0);

  int model = 0;
  DWORD size = 0;
  ASSERT_TRUE(CDownloadPackage::ParseSettingsBlock(block, sizeof block, model, size));
  EXPECT_EQ(model, 2030);
  EXPECT_EQ(size, 1000u);
  // The editor's zero placeholder, a short block, a wrong kind word and an empty package are
  // no package.
  const BYTE zeros[16] = {};
  EXPECT_FALSE(CDownloadPackage::ParseSettingsBlock(zeros, sizeof zeros, model, size));
  EXPECT_FALSE(CDownloadPackage::ParseSettingsBlock(block, 15, model, size));
  BYTE changed[16];
  std::memcpy(changed, block, 16);
  // One flipped bit within the fixed bytes is enough for a refusal; size and model are still valid
  // here.
  changed[5] ^= 1;
  EXPECT_FALSE(CDownloadPackage::ParseSettingsBlock(changed, 16, model, size));
  CDownloadPackage::BuildSettingsBlock(changed, 0, 2030);
  EXPECT_FALSE(CDownloadPackage::ParseSettingsBlock(changed, 16, model, size));
}

TEST(DownloadPackageFormat, BinFileIsTheKeyedXorOfACopy) {
  CTemporaryFolder folder;
  const auto path = folder / "Export(Line1).bin";
  // An odd size again ends within the key: 1001 = 4 * 250 + 1, so the last byte meets just the
  // key's lowest byte.
  const Bytes package = SamplePackage(1001);
  const Bytes before = package;
  ASSERT_TRUE(CDownloadPackage::GetInstance().ExportBinFile(path.c_str(), package.data(), 1001));
  EXPECT_EQ(package, before);  // the caller's package is not scrambled

  Bytes file = ReadBytes(path);
  ASSERT_EQ(file.size(), package.size());
  // The key repeats every four bytes, lowest byte first: byte 5 is XORed with bits 8 to 15.
  for (std::size_t i = 0; i < file.size(); ++i)
    ASSERT_EQ(file[i], package[i] ^ static_cast<BYTE>(CDownloadPackage::kBinScrambleKey >> (8 * (i % 4)))) << i;
  // A second pass with the same key restores the package.
  CDownloadPackage::ScrambleBin(file.data(), file.size());
  EXPECT_EQ(file, package);

  // A file that cannot be written is a failed export.
  EXPECT_FALSE(CDownloadPackage::GetInstance().ExportBinFile((folder / "missing/x.bin").c_str(), package.data(), 1001));
  // An empty package is refused even though the path can be written.
  EXPECT_FALSE(CDownloadPackage::GetInstance().ExportBinFile(path.c_str(), package.data(), 0));
}

TEST(DownloadPackageFormat, ProjectNameFromPath) {
  // The path is cut at the first .rvlm in any case, then everything up to the last slash or
  // backslash before it is dropped. So D:\a.RVLM.old\b.rvlm becomes D:\a and then a, not b.
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"D:\\work\\Line1.rvlm", "Line1"},
      {"D:\\a.RVLM.old\\b.rvlm", "a"},
      {"/home/pat/panels/Line2.RVLM", "Line2"},
      {"C:/mixed\\folders/Press.Rvlm", "Press"},
      {"Plain.rvlm", "Plain"},
      {"D:\\work\\Line1.prj", "(kept)"},
      {".rvlm", "(kept)"},
  };
  for (const auto& c : cases) {
    // The preset shows whether the name was touched: a path without the extension, or with nothing
    // before it, leaves the caller's name as it was.
    CString name("(kept)");
    CDownloadPackage::GetProjectName(c.path, name);
    EXPECT_STREQ(name.GetString(), c.name) << c.path;
  }
}

TEST(DownloadPackageFormat, LongProjectNameIsCutAtACharacterBoundary) {
  // 300 characters are cut to 255, which leaves room for the ending zero.
  char field[257];
  CDownloadPackage::SetNameField(field, std::string(300, 'n').c_str());
  EXPECT_EQ(std::strlen(field), 255u);

  // Double-byte characters only: byte 255 would be the first half of the 128th.
  std::string name;
  while (name.size() < 300) name += "\xB0\xA1";
  // This asks about code page 936 by number, while the next check asks about the process's own
  // code page, which the cutting depends on. Under another one the expectations below would not
  // hold.
  ASSERT_TRUE(IsDBCSLeadByteEx(936, 0xB0));
  if (!IsDBCSLeadByte(0xB0)) GTEST_SKIP() << "runs under code page 936 (ctest sets TAVOLEX_CODEPAGE)";
  CDownloadPackage::SetNameField(field, name.c_str());
  // 127 pairs fill 254 bytes. Byte 255 would be a lone lead byte, so it is dropped and the text
  // ends on the trail byte 0xA1.
  EXPECT_EQ(std::strlen(field), 254u);
  EXPECT_EQ(static_cast<BYTE>(field[253]), 0xA1);
  EXPECT_EQ(field[256], 0);
}

TEST_F(UsbUpgradeFile, LengthsHeaderCrcAndScramble) {
  // The length is a 256-byte header plus the package rounded up to 16: 17 bytes take 32, so 288;
  // 1000 take 1008, so 1264.
  const struct {
    std::size_t packageSize;
    std::size_t fileLength;
  } cases[] = {{16, 272}, {17, 288}, {1, 272}, {1000, 1264}};
  for (const auto& c : cases) {
    EXPECT_EQ(CDownloadPackage::UpgradeFileLength(c.packageSize), c.fileLength);
    const Bytes package = SamplePackage(c.packageSize);
    const Bytes file = Export(package, "");
    ASSERT_EQ(file.size(), c.fileLength) << c.packageSize;
    EXPECT_EQ(Dword(file, 0), 0xECF3366Bu);  // bytes 0-7 stay plain
    EXPECT_EQ(Word(file, 4), 0);             // no project open

    const Bytes plain = UnscrambleAsPanel(file);
    // The CRC is taken over the unscrambled bytes from offset 8 to the end, so it covers the rest
    // of the header, the package and the padding.
    EXPECT_EQ(Word(plain, 6), ModbusCrc16(&plain[8], static_cast<int>(plain.size() - 8)));
    for (std::size_t i = 8; i < 16; ++i) EXPECT_EQ(plain[i], 0) << "codes and firmware without project";
    // Offset 16 holds the package size without padding and offset 20 where the package starts; a
    // reader needs the size to drop the padding.
    EXPECT_EQ(Dword(plain, 16), c.packageSize);
    EXPECT_EQ(Dword(plain, 20), 256u);
    // An empty password is a field that begins with zero.
    EXPECT_EQ(plain[24], 0);
    EXPECT_TRUE(std::equal(package.begin(), package.end(), plain.begin() + 256));
    // The padding is zeros: 15 of them after a package of 17 bytes.
    EXPECT_TRUE(std::all_of(plain.begin() + 256 + static_cast<long>(c.packageSize), plain.end(),
                            [](BYTE b) { return b == 0; }));
    // The match runs up to the first zero, so it also proves that the time text at offset 56 is
    // ended right after its seconds.
    EXPECT_TRUE(std::regex_match(reinterpret_cast<const char*>(&plain[56]),
                                 std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)")));
    // Two text fields of 64 bytes follow each other at 80 and 144; a length below 64 means each
    // has its ending zero inside its own field.
    EXPECT_LT(std::strlen(reinterpret_cast<const char*>(&plain[80])), 64u);
    EXPECT_LT(std::strlen(reinterpret_cast<const char*>(&plain[144])), 64u);
    // The package is not readable in the file as written. The scramble's key follows the
    // header's CRC, which covers the time written in it, so a single byte can come out as it went
    // in (1 time in 256).
    if (c.packageSize >= 16) {
      EXPECT_FALSE(std::equal(package.begin(), package.end(), file.begin() + 256));
    }

    CDownloadPackage::tagUpgradeFileInfo info;
    std::string problem;
    ASSERT_TRUE(CDownloadPackage::ReadUpgradeFile(file.data(), file.size(), info, problem)) << problem;
    // Equality covers the length too, so the padding must not come back as part of the package.
    EXPECT_EQ(info.package, package);
  }
}

TEST_F(UsbUpgradeFile, CrcCoversThePaddingAndTheReaderRefusesDamage) {
  const Bytes file = Export(SamplePackage(17), "");
  CDownloadPackage::tagUpgradeFileInfo info;
  std::string problem;
  Bytes damaged = file;
  // With 17 package bytes the last 15 of the file are padding, so this damage lies outside the
  // package and only the CRC can tell.
  damaged.back() ^= 0x01;  // a padding byte
  EXPECT_FALSE(CDownloadPackage::ReadUpgradeFile(damaged.data(), damaged.size(), info, problem));
  EXPECT_EQ(problem, "CRC mismatch");
  damaged = file;
  // Byte 0 is not covered by the CRC, which starts at offset 8, so the leading word has to be
  // checked by itself.
  damaged[0] ^= 0x01;
  EXPECT_FALSE(CDownloadPackage::ReadUpgradeFile(damaged.data(), damaged.size(), info, problem));
  // Taking off 16 bytes keeps the length a multiple of 16, so the length's rounding alone does not
  // give the cut away.
  damaged = Bytes(file.begin(), file.end() - 16);
  EXPECT_FALSE(CDownloadPackage::ReadUpgradeFile(damaged.data(), damaged.size(), info, problem));
  // 100 bytes are fewer than the header, so the refusal must come without reading header fields
  // past the end.
  EXPECT_FALSE(CDownloadPackage::ReadUpgradeFile(file.data(), 100, info, problem));
}

// A sealed file (its CRC right) whose password field holds 32 characters and no zero: the
// writer never makes one, so it is refused as damaged rather than read as a longer password.
TEST_F(UsbUpgradeFile, PasswordFieldWithoutAnEndIsRefused) {
  Bytes plain = UnscrambleAsPanel(Export(SamplePackage(16), "secret"));
  // Offsets 24 to 55 are the whole password field; the time text starts right behind it at 56.
  std::fill(plain.begin() + 24, plain.begin() + 56, BYTE{'x'});
  // The CRC is computed over the changed plain bytes and stored low byte first before sealing,
  // because the scramble key is made from the stored value. Otherwise the file would be refused
  // for its CRC and the password check would not be reached.
  const WORD crc = ModbusCrc16(&plain[8], static_cast<int>(plain.size() - 8));
  plain[6] = static_cast<BYTE>(crc);
  plain[7] = static_cast<BYTE>(crc >> 8);
  const Bytes sealed = UnscrambleAsPanel(plain);
  CDownloadPackage::tagUpgradeFileInfo info;
  std::string problem;
  EXPECT_FALSE(CDownloadPackage::ReadUpgradeFile(sealed.data(), sealed.size(), info, problem)) << info.password;
  EXPECT_NE(problem.find("damaged"), std::string::npos) << problem;

  plain[55] = 0;  // 31 characters and the zero: the longest password the writer keeps
  const WORD shorter = ModbusCrc16(&plain[8], static_cast<int>(plain.size() - 8));
  plain[6] = static_cast<BYTE>(shorter);
  plain[7] = static_cast<BYTE>(shorter >> 8);
  const Bytes longest = UnscrambleAsPanel(plain);
  ASSERT_TRUE(CDownloadPackage::ReadUpgradeFile(longest.data(), longest.size(), info, problem)) << problem;
  EXPECT_EQ(info.password, std::string(31, 'x'));
}

TEST_F(UsbUpgradeFile, PasswordField) {
  // A longer password is cut rather than refused: of 40 characters 31 are kept, and the 32nd byte
  // of the field is the ending zero.
  const std::string forty(40, 'p');
  Bytes plain = UnscrambleAsPanel(Export(SamplePackage(20), forty.c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&plain[24])), forty.substr(0, 31));
  EXPECT_EQ(plain[24 + 31], 0);

  plain = UnscrambleAsPanel(Export(SamplePackage(20), "line-7"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&plain[24])), "line-7");

  plain = UnscrambleAsPanel(Export(SamplePackage(20), ""));
  EXPECT_EQ(plain[24], 0);
}

TEST_F(UsbUpgradeFile, EveryModelRowGivesItsCodes) {
  // Pairs of models share a row's codes. Model 3000 has none, so both words are zero, yet the
  // export still succeeds.
  const struct {
    int model;
    WORD hardwareClass;
    WORD boardCode;
  } rows[] = {
      {2020, 102, 202}, {2021, 102, 202}, {2110, 102, 202}, {2111, 102, 202}, {2030, 103, 203},
      {2031, 103, 203}, {2130, 103, 203}, {2131, 103, 203}, {2040, 101, 201}, {2041, 101, 201},
      {2100, 101, 201}, {2101, 101, 201}, {2050, 103, 202}, {2051, 103, 202}, {2120, 103, 202},
      {2121, 103, 202}, {2060, 102, 201}, {2061, 102, 201}, {2140, 102, 201}, {2141, 102, 201},
      {3000, 0, 0},
  };
  WORD major = 0;
  WORD minor = 0;
  // Read once for the whole table: the required firmware is expected to be the same in every file,
  // whatever the model.
  CDefaultAttributes::GetInstance().GetRequiredFirmware(major, minor);
  for (const auto& row : rows) {
    CProject project;
    ASSERT_TRUE(project.ReplaceDevice(row.model)) << row.model;
    theApp.SetCurrentProject(&project);
    const Bytes plain = UnscrambleAsPanel(Export(SamplePackage(40), ""));
    // The project is local to this round of the loop, so the application must drop it before the
    // round ends.
    theApp.SetCurrentProject(nullptr);
    // This word is zero when no project is open, as the lengths test checks, so it tells the two
    // kinds of file apart, even for model 3000 with its zero codes.
    EXPECT_EQ(Word(plain, 4), 0x5546) << row.model;
    EXPECT_EQ(Word(plain, 8), row.hardwareClass) << row.model;
    EXPECT_EQ(Word(plain, 10), row.boardCode) << row.model;
    EXPECT_EQ(Word(plain, 12), major) << row.model;
    EXPECT_EQ(Word(plain, 14), minor) << row.model;
  }
}

namespace {

// Exported copies of the export probe, run as children.
class ExportedProbe : public testing::Test {
 protected:
  // Runs the probe as built, which acts as the exporter here; Report below runs the file it
  // produced.
  resource_test::RunResult Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{TAVOLEX_EXPORT_PROBE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return resource_test::Run(command, m_folder.Path());
  }

  // Starts the exported copy itself, so what it reports is what it found in its own file.
  std::string Report(const std::filesystem::path& program) {
    const auto run = resource_test::Run({program.string(), "report"}, m_folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  // There is one package file per test folder: a second call replaces the first one's content.
  std::string WritePackage(std::size_t size) {
    const auto path = m_folder / "package.bin";
    const Bytes package = SamplePackage(size);
    resource_test::WriteFile(path, std::string(package.begin(), package.end()));
    return path.string();
  }

  CTemporaryFolder m_folder;
};

std::string Crc32Text(const Bytes& bytes) {
  char text[16];
  // Padded to eight digits, because the texts compared with it keep leading zeros.
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(platform::Crc32(bytes.data(), bytes.size())));
  return text;
}

}  // namespace

TEST_F(ExportedProbe, PlainDownloadAndProductionCopies) {
  // The probe as built carries nothing. The 24 characters reach one past the line break, so they
  // also show that no model line follows.
  EXPECT_EQ(Report(TAVOLEX_EXPORT_PROBE).substr(0, 24), "package=0 production=0\nr");

  const std::string package = WritePackage(5000);
  const std::string crc = Crc32Text(SamplePackage(5000));
  // The last row has a model without a device: the copy still reports model 1234 as written, but
  // runs with device 2020.
  const struct {
    const char* kind;
    const char* model;
    const char* production;
    int device;
  } cases[] = {{"download", "2030", "0", 2030}, {"production", "2141", "1", 2141}, {"download", "1234", "0", 2020}};
  for (const auto& c : cases) {
    const auto copy = m_folder / (std::string(c.kind) + c.model);
    const auto run = Run({c.kind, "Line 1", c.model, package, copy.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The copy is a program, so the export must leave it executable by its owner; Report would
    // fail otherwise.
    EXPECT_NE(std::filesystem::status(copy).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    const std::string expected = std::string("package=1 production=") + c.production + "\nmodel=" + c.model +
                                 " name=Line 1\nsize=5000 crc32=" + crc + "\ndevice=" + std::to_string(c.device) +
                                 "\nruntime=0 failed=0 device-type=2020\n";
    // Just the beginning is compared, so a report may go on after these lines.
    EXPECT_EQ(Report(copy).substr(0, expected.size()), expected) << c.kind << " " << c.model;
  }
}

TEST_F(ExportedProbe, AnExistingTargetIsReplacedAndAnEmptyPackageIsRefused) {
  const auto copy = m_folder / "TavolexDN(Line).exe";
  resource_test::WriteFile(copy, "an older file");
  // The old target cannot be opened for writing by its owner, so the export has to replace it
  // rather than overwrite its content.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_read);  // read-only
  auto run = Run({"download", "Line", "2020", WritePackage(300), copy.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Report(copy).find("package=1"), std::string::npos);

  resource_test::WriteFile(m_folder / "empty.bin", "");
  run = Run({"download", "Line", "2020", (m_folder / "empty.bin").string(), (m_folder / "none").string()});
  EXPECT_EQ(run.exitCode, 1);
  // The refusal leaves no target behind, not even an empty file.
  EXPECT_FALSE(std::filesystem::exists(m_folder / "none"));
}

TEST_F(ExportedProbe, TvxExportsEveryKindAndReadsItBack) {
  const std::string tvx = TAVOLEX_TVX;
  const auto project = m_folder / "Line1.rvlm";
  ASSERT_EQ(std::system((tvx + " new --device 2030 '" + project.string() + "' >/dev/null 2>&1").c_str()), 0);
  const auto compiled = m_folder / "Line1.bin";
  ASSERT_EQ(std::system((tvx + " compile '" + project.string() + "' '" + compiled.string() + "' >/dev/null 2>&1").c_str()), 0);
  const Bytes package = ReadBytes(compiled);
  const std::string crc = "crc32: " + Crc32Text(package) + "\n";
  const std::string size = "size: " + std::to_string(package.size()) + "\n";

  // The lines listed are looked for in any order and others may be present. The CRC and size come
  // from the separately compiled package, so each export is checked to carry the same bytes as the
  // compile. Class 103 and board 203 are the codes of model 2030.
  const struct {
    const char* option;
    std::vector<std::string> lines;
  } cases[] = {
      {"--exe", {"kind: download\n", "model: 2030\n", size, "name: Line1\n", "production: 0\n", crc}},
      {"--product", {"kind: production\n", "production: 1\n", crc}},
      {"--bin", {"kind: bin\n", size, crc}},
      {"--upt", {"kind: upgrade\n", "project: yes\n", "hardware class: 103\n", "board code: 203\n", size, crc,
                 "password: ****\n"}},
      {"--runtime", {"kind: runtime\n", "model: 2030\n", "project: loads\n"}},
  };
  for (const auto& c : cases) {
    const auto out = m_folder / (std::string("export") + c.option);
    std::vector<std::string> command{tvx, "export", c.option};
    // Only the upgrade file takes a password; the same option with --exe is a wrong command line
    // further down.
    if (std::string(c.option) == "--upt") command.insert(command.end(), {"--password", "line-7"});
    command.insert(command.end(), {project.string(), out.string()});
    auto run = resource_test::Run(command, m_folder.Path());
    ASSERT_EQ(run.exitCode, 0) << c.option << run.err;
    // Reading back uses the file alone: pkginfo is not told which kind it was given.
    run = resource_test::Run({tvx, "pkginfo", out.string()}, m_folder.Path());
    EXPECT_EQ(run.exitCode, 0) << c.option << run.out << run.err;
    for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line), std::string::npos) << c.option << ": " << line << run.out;
    EXPECT_EQ(run.out.find("line-7"), std::string::npos);  // the password never shows
  }

  // A package exports as it stands; a runtime needs a project; a damaged file is told.
  auto run = resource_test::Run({tvx, "export", "--bin", compiled.string(), (m_folder / "p.bin").string()}, m_folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Compares sizes only, as the BIN file's bytes are scrambled.
  EXPECT_EQ(ReadBytes(m_folder / "p.bin").size(), package.size());
  run = resource_test::Run({tvx, "export", "--runtime", compiled.string(), (m_folder / "r").string()}, m_folder.Path());
  // Exit code 2 stands for a command that makes no sense as given, 1 for one that failed on its
  // files.
  EXPECT_EQ(run.exitCode, 2);
  run = resource_test::Run({tvx, "export", "--exe", "--password", "x", project.string(), (m_folder / "r").string()},
                           m_folder.Path());
  EXPECT_EQ(run.exitCode, 2);
  run = resource_test::Run({tvx, "export", "--upt", (m_folder / "nothing.bin").string(), (m_folder / "r").string()},
                           m_folder.Path());
  EXPECT_EQ(run.exitCode, 1);  // a file that cannot be read, not a wrong command line
  EXPECT_FALSE(run.err.empty());
  Bytes upt = ReadBytes(m_folder / "export--upt");
  // Offset 300 lies behind the 256-byte header, so the damage is in the package and shows as a CRC
  // mismatch.
  upt[300] ^= 0x40;
  resource_test::WriteFile(m_folder / "damaged.upt", std::string(upt.begin(), upt.end()));
  run = resource_test::Run({tvx, "pkginfo", (m_folder / "damaged.upt").string()}, m_folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("CRC mismatch"), std::string::npos) << run.out;
  // The tool itself serves as a program that carries no package: it is recognized as such, but
  // still gives exit code 1.
  run = resource_test::Run({tvx, "pkginfo", tvx}, m_folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "kind: program without an export\n");
}

// A BIN export is the package behind the key: bytes that do not unscramble to a whole package
// (cut short, a byte changed, or never a package at all) are not taken for one.
TEST_F(ExportedProbe, PkginfoTakesOnlyAWholePackageForABin) {
  const std::string tvx = TAVOLEX_TVX;
  const auto project = m_folder / "Line1.rvlm";
  ASSERT_EQ(std::system((tvx + " new --device 2030 --plc 2001 --sample '" + project.string() + "' >/dev/null 2>&1").c_str()),
            0);
  const auto bin = m_folder / "Line1.bin";
  auto run = resource_test::Run({tvx, "export", "--bin", project.string(), bin.string()}, m_folder.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  run = resource_test::Run({tvx, "pkginfo", bin.string()}, m_folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("model: 2030\n"), std::string::npos) << run.out;

  const Bytes whole = ReadBytes(bin);
  // Guards the cases below: the cut and the changed byte are meant to fall well inside a package
  // of real size.
  ASSERT_GT(whole.size(), 2000u);
  Bytes changed = whole;
  // One bit in the middle keeps the length and the beginning intact, so looking at the start of
  // the package would not be enough.
  changed[changed.size() / 2] ^= 0x01;
  Bytes noise(whole.size());
  // A fixed pattern instead of random bytes, as long as the real file, so that its size does not
  // give it away and a failure repeats.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<BYTE>(i * 7919 + 13);
  const std::string text = "http\t80/tcp\twww\t# WorldWideWeb HTTP\n";
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"cut", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4))},
      {"a byte changed", changed},
      {"noise", noise},
      {"a text file", Bytes(text.begin(), text.end())},
  };
  for (const auto& c : cases) {
    const auto path = m_folder / "damaged.bin";
    resource_test::WriteFile(path, std::string(c.bytes.begin(), c.bytes.end()));
    run = resource_test::Run({tvx, "pkginfo", path.string()}, m_folder.Path());
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.out;
    // The output is checked besides the exit code, so a file may not be named a BIN and then
    // refused.
    EXPECT_EQ(run.out.find("kind: bin"), std::string::npos) << c.name << ": " << run.out;
  }
}

// A package's tables for the panel (alarms, data saving, recipes) come last: a package cut by
// a few bytes loses the end of one, and no tool takes it for whole. Nor is a BIN or an upgrade
// file made of a cut package or of bytes that never were one.
TEST_F(ExportedProbe, APackageCutAtItsTablesIsNoWholePackage) {
  const std::string tvx = TAVOLEX_TVX;
  const auto project = m_folder / "Line1.rvlm";
  ASSERT_EQ(std::system((tvx + " new --device 2030 --plc 2001 --sample '" + project.string() + "' >/dev/null 2>&1").c_str()),
            0);
  const auto compiled = m_folder / "Line1.bin";
  ASSERT_EQ(std::system((tvx + " compile '" + project.string() + "' '" + compiled.string() + "' >/dev/null 2>&1").c_str()), 0);
  auto run = resource_test::Run({tvx, "dump-package", "--records", compiled.string()}, m_folder.Path());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Makes sure the sample project has such a table; without one at the end the cuts below would
  // not hit what this test is about.
  ASSERT_NE(run.out.find("data saving table at"), std::string::npos) << run.out;
  const Bytes whole = ReadBytes(compiled);
  const auto bin = m_folder / "Line1.export.bin";
  ASSERT_EQ(resource_test::Run({tvx, "export", "--bin", project.string(), bin.string()}, m_folder.Path()).exitCode, 0);
  const Bytes wholeBin = ReadBytes(bin);

  // The cuts run from a single byte to 100, so both a table that lacks its last byte and one that
  // lost far more must be noticed.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{17}, std::size_t{100}}) {
    const std::string label = "cut by " + std::to_string(cut);
    const auto cutPackage = m_folder / "cut.bin";
    resource_test::WriteFile(cutPackage, std::string(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut)));
    run = resource_test::Run({tvx, "dump-package", "--records", cutPackage.string()}, m_folder.Path());
    EXPECT_EQ(run.exitCode, 1) << label << run.out;
    EXPECT_NE(run.out.find("outside the package"), std::string::npos) << label << run.out;

    const auto cutBin = m_folder / "cut-export.bin";
    // The key depends on the position from the start, so cutting the end leaves the remaining
    // bytes readable: the file unscrambles to a package that lacks its last bytes.
    resource_test::WriteFile(cutBin, std::string(wholeBin.begin(), wholeBin.end() - static_cast<std::ptrdiff_t>(cut)));
    run = resource_test::Run({tvx, "pkginfo", cutBin.string()}, m_folder.Path());
    EXPECT_EQ(run.exitCode, 1) << label << run.out;
  }

  const auto cutPackage = m_folder / "cut.bin";
  // The loop above left this file cut by 100; it is written again with one byte missing, the
  // hardest case to notice.
  resource_test::WriteFile(cutPackage, std::string(whole.begin(), whole.end() - 1));
  Bytes noise(whole.size());
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<BYTE>(i * 7919 + 13);
  const auto noisePath = m_folder / "noise.bin";
  resource_test::WriteFile(noisePath, std::string(noise.begin(), noise.end()));
  // Each export kind gets both inputs, and all six runs must fail with the same message.
  for (const char* option : {"--bin", "--upt", "--exe"}) {
    for (const auto& input : {cutPackage, noisePath}) {
      const std::string label = std::string(option) + " " + input.filename().string();
      const auto out = m_folder / "out";
      run = resource_test::Run({tvx, "export", option, input.string(), out.string()}, m_folder.Path());
      EXPECT_EQ(run.exitCode, 1) << label;
      EXPECT_NE(run.err.find("not a whole download package"), std::string::npos) << label << run.err;
      // The path is shared by all the runs, so a file left by one of them would also fail those
      // after it.
      EXPECT_FALSE(std::filesystem::exists(out)) << label;
    }
  }
  // The counterpart: the uncut package passes the same check, so the refusals above are not due to
  // the export refusing every package file.
  run = resource_test::Run({tvx, "export", "--upt", compiled.string(), (m_folder / "whole.upt").string()}, m_folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
}
