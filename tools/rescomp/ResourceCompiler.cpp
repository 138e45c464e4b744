/*
 * Reads a manifest, turns each listed file into the bytes of one or more resources and writes them
 * all as one image. Compile must run first: it fills m_entries and m_data through AddEntry, and
 * m_inputs with each path it is about to read. WriteImage then joins entries and data, and
 * WriteDepfile lists m_inputs for the build tool. Problems collect in m_errors instead of stopping
 * at the first, and WriteImage does not look at them, so the caller has to heed the result of
 * Compile.
 */
#include "tools/rescomp/ResourceCompiler.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "tools/rescomp/AcceleratorScript.h"
#include "tools/rescomp/ToolbarScript.h"
#include "tools/rescomp/DialogScript.h"
#include "tools/rescomp/Manifest.h"
#include "tools/rescomp/MenuScript.h"
#include "tools/rescomp/StringTable.h"

namespace {

// These are the type numbers Windows and MFC use for resources, so they must match what the
// loading side asks for.
constexpr WORD kStringTableType = 6;
constexpr WORD kBitmapType = 2;
constexpr WORD kDialogType = 5;
constexpr WORD kMenuType = 4;
constexpr WORD kAcceleratorType = 9;
constexpr WORD kToolbarType = 241;
constexpr WORD kGroupCursorType = 12;
constexpr WORD kGroupIconType = 14;
constexpr std::size_t kPngSizeOffset = 16;  // width and height, big-endian, in the IHDR chunk
constexpr std::size_t kBitmapFileHeaderSize = 14;
constexpr std::size_t kMaxListedIds = 40;

bool ReadFileBytes(const std::filesystem::path& path, std::vector<BYTE>& bytes) {
  // Binary mode keeps CR LF pairs and other bytes as they are. An empty file counts as read and
  // gives no bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool StartsWith(const std::vector<BYTE>& bytes, std::size_t at, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  // The size is tested first so that memcmp stays inside the data; a file that is too short simply
  // does not match. The prefix ends at its first zero byte, because strlen measures it.
  return bytes.size() >= at + length && std::memcmp(bytes.data() + at, prefix, length) == 0;
}

bool IsPng(const std::vector<BYTE>& bytes) {
  // The 8-byte signature is followed by the chunk's 4-byte length, which puts "IHDR" at 12 and the
  // width at 16. Asking for 24 bytes lets AddCursor read width and height without further checks.
  return StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n") && StartsWith(bytes, 12, "IHDR") &&
         bytes.size() >= kPngSizeOffset + 8;
}

unsigned long BigEndianAt(const std::vector<BYTE>& bytes, std::size_t at) {
  // The caller makes sure that four bytes exist at `at`. Bytes 00 00 01 20 give 288. The casts
  // come before the shifts because a byte of 0x80 or more, shifted by 24 as an int, would not fit.
  return (static_cast<unsigned long>(bytes[at]) << 24) | (static_cast<unsigned long>(bytes[at + 1]) << 16) |
         (static_cast<unsigned long>(bytes[at + 2]) << 8) | bytes[at + 3];
}

std::string ListIds(const std::vector<WORD>& ids) {
  std::string list;
  // With 43 ids this lists the first 40, and the next line adds " and 3 more".
  for (std::size_t i = 0; i < ids.size() && i < kMaxListedIds; ++i) list += (i ? ", " : "") + std::to_string(ids[i]);
  if (ids.size() > kMaxListedIds) list += " and " + std::to_string(ids.size() - kMaxListedIds) + " more";
  return list;
}

std::string EscapeForDepfile(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') escaped.push_back('\\');
    if (c == '$') escaped.push_back('$');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace

bool CResourceCompiler::Compile(const std::filesystem::path& manifestPath) {
  CManifest manifest;
  // Recorded before loading, so the manifest is among the inputs even when it is faulty.
  m_inputs.push_back(manifestPath);
  if (!manifest.Load(manifestPath, m_errors)) return false;
  // Both steps run even if the first finds problems, so one build reports the faults of tables and
  // resources together.
  AddStringTables(manifest);
  AddResources(manifest);
  return m_errors.empty();
}

void CResourceCompiler::AddStringTables(const CManifest& manifest) {
  std::vector<std::vector<WORD>> ids;
  bool allLoaded = true;
  for (const ManifestStringTable& listed : manifest.StringTables()) {
    m_inputs.push_back(listed.path);
    CStringTable table;
    if (!table.Load(listed.path, m_errors)) {
      // The other tables are still read for their errors, but the comparison of ids is given up:
      // `ids` no longer lines up with StringTables(), and the faulty table would seem to lack
      // texts.
      allLoaded = false;
      continue;
    }
    ids.emplace_back();
    for (const auto& [id, text] : table.Texts()) ids.back().push_back(id);
    // Blocks() returns a fresh map that lives as long as the loop, so its bytes can be moved out
    // instead of copied.
    for (auto& [block, bytes] : table.Blocks())
      AddEntry(platform::CResourceName(kStringTableType), platform::CResourceName(block), listed.language,
               std::move(bytes));
  }
  if (allLoaded) CheckSameIds(manifest, ids);
}

// Every language must have every text: a missing translation would show nothing at all.
void CResourceCompiler::CheckSameIds(const CManifest& manifest, const std::vector<std::vector<WORD>>& ids) {
  // The union of all tables is the yardstick, so no language is the master. With {1, 2, 3} and {1,
  // 3} the second table is reported as lacking 2.
  std::set<WORD> all;
  for (const std::vector<WORD>& table : ids) all.insert(table.begin(), table.end());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::vector<WORD> missing;
    // set_difference needs both ranges in ascending order; the ids were collected in the order of
    // Texts().
    std::set_difference(all.begin(), all.end(), ids[i].begin(), ids[i].end(), std::back_inserter(missing));
    if (missing.empty()) continue;
    // ids[i] belongs to StringTables()[i], which holds only because this runs when every table was
    // loaded.
    m_errors.push_back(manifest.StringTables()[i].path.string() + ": lacks ids that another string table has: " +
                       ListIds(missing));
  }
}

void CResourceCompiler::AddResources(const CManifest& manifest) {
  for (const ManifestResource& resource : manifest.Resources()) {
    m_inputs.push_back(resource.path);
    // Types with a compiler or a layout of their own branch off here and below; whatever is left
    // is stored as file bytes after ConvertFileBytes. IsNumber() is asked first because a type can
    // also be a text.
    if (resource.type.IsNumber() && resource.type.Number() == kDialogType) {
      AddDialog(resource);
      continue;
    }
    if (resource.type.IsNumber() && resource.type.Number() == kMenuType) {
      AddScript<CMenuScript>(resource);
      continue;
    }
    if (resource.type.IsNumber() && resource.type.Number() == kAcceleratorType) {
      AddScript<CAcceleratorScript>(resource);
      continue;
    }
    if (resource.type.IsNumber() && resource.type.Number() == kToolbarType) {
      AddToolbar(manifest, resource);
      continue;
    }
    if (resource.type.IsNumber() && resource.type.Number() == kGroupCursorType) {
      AddCursor(resource);
      continue;
    }
    std::vector<BYTE> bytes;
    if (!ReadFileBytes(resource.path, bytes)) {
      m_errors.push_back(resource.where + ": cannot read " + resource.path.string());
      continue;
    }
    std::string problem;
    if (!ConvertFileBytes(resource.type, bytes, problem)) {
      // `problem` is the tail of a sentence such as "is not a PNG file", so the path goes in front
      // of it.
      m_errors.push_back(resource.where + ": " + resource.path.string() + " " + problem);
      continue;
    }
    AddEntry(resource.type, resource.name, resource.language, std::move(bytes));
  }
}

template <class Script>
void CResourceCompiler::AddScript(const ManifestResource& resource) {
  // Script can be any class with a default constructor, Load(path, errors) and Bytes(). A faulty
  // script adds no entry, and its messages are already in m_errors.
  Script script;
  if (!script.Load(resource.path, m_errors)) return;
  AddEntry(resource.type, resource.name, resource.language, script.Bytes());
}

// The toolbar loads the bitmap of its own name, so the script's bitmap must be that name
// and the manifest must hold it.
void CResourceCompiler::AddToolbar(const CManifest& manifest, const ManifestResource& resource) {
  CToolbarScript script;
  if (!script.Load(resource.path, m_errors)) return;
  const platform::CResourceName bitmap(script.Bitmap());
  if (!(bitmap == resource.name)) {
    m_errors.push_back(resource.where + ": toolbar " + resource.name.ToString() + " names bitmap " + bitmap.ToString() +
                       "; a toolbar's bitmap has the toolbar's own name");
    return;
  }
  // The whole manifest is searched, so the bitmap may be listed before or after its toolbar. Only
  // type and name are compared, not the language.
  const bool found = std::any_of(manifest.Resources().begin(), manifest.Resources().end(), [&](const ManifestResource& other) {
    return other.type.IsNumber() && other.type.Number() == kBitmapType && other.name == bitmap;
  });
  if (!found) {
    m_errors.push_back(resource.where + ": toolbar " + resource.name.ToString() + " has no bitmap " + bitmap.ToString() +
                       " in the manifest");
    return;
  }
  AddEntry(resource.type, resource.name, resource.language, script.Bytes());
}

// A cursor is its hot spot (two little-endian 16-bit numbers) and then its PNG picture; the
// hot spot must lie on the picture, or the cursor would point somewhere it does not show.
void CResourceCompiler::AddCursor(const ManifestResource& resource) {
  std::vector<BYTE> png;
  if (!ReadFileBytes(resource.path, png)) {
    m_errors.push_back(resource.where + ": cannot read " + resource.path.string());
    return;
  }
  if (!IsPng(png)) {
    m_errors.push_back(resource.where + ": " + resource.path.string() + " is not a PNG file");
    return;
  }
  const unsigned long width = BigEndianAt(png, kPngSizeOffset), height = BigEndianAt(png, kPngSizeOffset + 4);
  // Positions count from 0, so a 32x32 picture allows 0 to 31 in each direction.
  if (resource.hotSpotX >= width || resource.hotSpotY >= height) {
    m_errors.push_back(resource.where + ": the hot spot (" + std::to_string(resource.hotSpotX) + ", " +
                       std::to_string(resource.hotSpotY) + ") lies outside the " + std::to_string(width) + "x" +
                       std::to_string(height) + " picture");
    return;
  }
  // A hot spot of (5, 300) becomes the bytes 05 00 2C 01.
  std::vector<BYTE> bytes{static_cast<BYTE>(resource.hotSpotX & 0xFF), static_cast<BYTE>(resource.hotSpotX >> 8),
                          static_cast<BYTE>(resource.hotSpotY & 0xFF), static_cast<BYTE>(resource.hotSpotY >> 8)};
  bytes.insert(bytes.end(), png.begin(), png.end());
  AddEntry(resource.type, resource.name, resource.language, std::move(bytes));
}

void CResourceCompiler::AddDialog(const ManifestResource& resource) {
  CDialogScript script;
  if (!script.Load(resource.path, m_errors)) return;
  AddEntry(resource.type, resource.name, resource.language, script.Bytes());
}

// Checks that a file is what its type says; a bitmap resource holds the bitmap without its
// 14-byte file header, as the platform stores bitmaps.
bool CResourceCompiler::ConvertFileBytes(const platform::CResourceName& type, std::vector<BYTE>& bytes,
                                         std::string& problem) {
  const std::string& text = type.Text();
  if (type.IsNumber() && type.Number() == kBitmapType) {
    // A file of just 14 bytes is refused too, since nothing would remain once the header is gone.
    if (!StartsWith(bytes, 0, "BM") || bytes.size() <= kBitmapFileHeaderSize) {
      problem = "is not a BMP file";
      return false;
    }
    bytes.erase(bytes.begin(), bytes.begin() + kBitmapFileHeaderSize);
  } else if ((text == "PNG" || (type.IsNumber() && type.Number() == kGroupIconType)) &&
             !StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) {
    problem = "is not a PNG file";
  } else if (text == "GIF" && !StartsWith(bytes, 0, "GIF87a") && !StartsWith(bytes, 0, "GIF89a")) {
    problem = "is not a GIF file";
  } else if (text == "WAVE" && !(StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))) {
    problem = "is not a WAVE file";
  }
  return problem.empty();
}

void CResourceCompiler::AddEntry(const platform::CResourceName& type, const platform::CResourceName& name,
                                 LANGID language, std::vector<BYTE> bytes) {
  // m_data and m_entries grow together, so the same index means the same resource in both. The
  // size is read from m_data because `bytes` has been moved away, and the data pointer stays null
  // until WriteImage sets it.
  m_data.push_back(std::move(bytes));
  m_entries.push_back({type, name, language, 0, nullptr, m_data.back().size()});
}

bool CResourceCompiler::WriteImage(const std::filesystem::path& output) {
  platform::ResourceImage image;
  image.entries = m_entries;
  // Only the local copy gets the pointers; they point into m_data, which must stay unchanged until
  // the image is built.
  for (std::size_t i = 0; i < m_entries.size(); ++i) image.entries[i].data = m_data[i].data();
  const std::vector<BYTE> bytes = platform::BuildResourceImage(image);
  if (bytes.empty()) {
    m_errors.push_back(output.string() + ": the resources are too large for one image");
    return false;
  }
  // The temporary file lies beside the output, so the rename stays within one folder.
  const std::filesystem::path temporary = output.string() + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
  // `out` below.
  out.close();
  std::error_code error;
  // The rename runs only if writing succeeded, and the comma then makes `error` the value tested.
  // An older image therefore stays in place when writing fails.
  if (!out || (std::filesystem::rename(temporary, output, error), error)) {
    m_errors.push_back(output.string() + ": cannot write the resource image");
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

bool CResourceCompiler::WriteDepfile(const std::filesystem::path& depfile, const std::filesystem::path& output) {
  std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
  out << EscapeForDepfile(output.string()) << ":";
  // Inputs are made absolute and freed of "." and ".." parts, while the target keeps the path the
  // caller gave. Each input follows a backslash and a line break, which make reads as one long
  // line.
  for (const std::filesystem::path& input : m_inputs)
    out << " \\\n  " << EscapeForDepfile(std::filesystem::absolute(input).lexically_normal().string());
  out << "\n";
  out.close();
  if (!out) m_errors.push_back(depfile.string() + ": cannot write the depfile");
  return static_cast<bool>(out);
}
