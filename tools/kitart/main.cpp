// kitart: draws the kit's own pictures and writes them into the tree (--write), or checks
// that the committed files are exactly what it draws (--check), so that the pictures can
// always be made again from this source.
//
//   kitart --write ROOT    writes resources/kit/*.png, *.bmp and *.gif and the digit fonts' arrays
//   kitart --check ROOT    exit status 1 and the differing files named when any differs
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/kitart/KitGif.h"
#include "tools/kitart/KitPicture.h"

namespace {

// Both modes start from the same drawing pass: DrawEverything gathers each result in memory as an
// Output, and only then does Write or Check go to the disk under the given root. A picture added
// to DrawEverything is therefore written and checked with no further change. Check compares byte
// for byte, so drawing and encoding must give the same bytes on each run. Files in the tree that
// no Output names are neither removed nor reported.
struct Output {
  std::string path;  // relative to the source root
  std::vector<BYTE> bytes;
};

// Picture 5602 named waiting-1 with ".png" gives resources/kit/5602-waiting-1.png. Id and name
// together must be unique per extension, or two outputs share one path and the later one
// overwrites the earlier.
std::string PictureFile(const KitPicture& picture, const char* extension) {
  return "resources/kit/" + std::to_string(picture.id) + "-" + picture.name + extension;
}

void AddPictures(const std::vector<KitPicture>& pictures, std::vector<Output>& outputs) {
  for (const KitPicture& picture : pictures) {
    CKitCanvas canvas(picture.width, picture.height);
    picture.draw(canvas);
    outputs.push_back({PictureFile(picture, ".png"), canvas.Png()});
  }
}

void AddBitmaps(const std::vector<KitPicture>& pictures, std::vector<Output>& outputs) {
  for (const KitPicture& picture : pictures) {
    CKitCanvas canvas(picture.width, picture.height);
    // The white ground has to go down before the picture is drawn; laid afterwards it would cover
    // it.
    canvas.Box(Gdiplus::RectF(0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)),
               kit_colour::kWhite);
    picture.draw(canvas);
    outputs.push_back({PictureFile(picture, ".bmp"), canvas.Bmp()});
  }
}

std::vector<Output> DrawEverything() {
  std::vector<Output> outputs;
  AddPictures(SkinPictures(), outputs);
  AddPictures(ButtonPictures(), outputs);
  AddPictures(DesignPictures(), outputs);
  AddPictures(MessageBoxPictures(), outputs);
  AddPictures(WaitingPictures(), outputs);
  AddPictures(DownloadPictures(), outputs);
  AddPictures(PointerPictures(), outputs);
  AddPictures(StatusBarPictures(), outputs);
  AddPictures(ColorPickerPictures(), outputs);
  AddPictures(SettingsPictures(), outputs);
  // These do not go through AddBitmaps: their file names carry a "bitmap-" prefix, and no white
  // ground is laid under them here.
  for (const KitPicture& picture : TableBitmaps()) {
    CKitCanvas canvas(picture.width, picture.height);
    picture.draw(canvas);
    outputs.push_back(
        {"resources/kit/bitmap-" + std::to_string(picture.id) + "-" + picture.name + ".bmp", canvas.Bmp()});
  }
  AddPictures(SimulationPictures(), outputs);
  AddPictures(EditUIPictures(), outputs);
  AddBitmaps(ListBitmapPictures(), outputs);
  for (const KitToolbarStrip& strip : ToolbarStrips())
    outputs.push_back({"resources/kit/toolbar-" + std::to_string(strip.id) + ".bmp", strip.canvas->Bmp()});
  for (const KitAnimation& animation : DownloadAnimations())
    outputs.push_back({"resources/kit/" + std::to_string(animation.id) + "-" + animation.name + ".gif",
                       AnimatedGif(animation)});
  // This output is C++ source outside resources/kit. It is compared like the pictures, so a hand
  // edit shows as a difference and is lost at the next --write.
  outputs.push_back({"controls/DigitFontGlyphs.cpp", DigitFontSource()});
  return outputs;
}

// False means the file could not be opened; an empty file gives true and no bytes.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<BYTE>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Write(const std::filesystem::path& root, const std::vector<Output>& outputs) {
  for (const Output& output : outputs) {
    const std::filesystem::path path = root / output.path;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(output.bytes.data()), static_cast<std::streamsize>(output.bytes.size()));
    // A failed open leaves the stream failed, so this test covers it too, along with a directory
    // that could not be made. Files written before the failure stay in place.
    if (!out) {
      std::fprintf(stderr, "kitart: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("kitart: wrote %zu files\n", outputs.size());
  return 0;
}

int Check(const std::filesystem::path& root, const std::vector<Output>& outputs) {
  int differing = 0;
  for (const Output& output : outputs) {
    std::vector<BYTE> committed;
    // A missing file counts as differing. The loop carries on, so one run names them all.
    if (ReadWholeFile(root / output.path, committed) && committed == output.bytes) continue;
    std::fprintf(stderr, "kitart: %s differs from what kitart draws\n", output.path.c_str());
    ++differing;
  }
  if (differing) return 1;
  std::printf("kitart: all %zu files match\n", outputs.size());
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: kitart --write ROOT | --check ROOT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::filesystem::path root = argv[2];
  if (std::strcmp(argv[1], "--write") == 0) return Write(root, DrawEverything());
  if (std::strcmp(argv[1], "--check") == 0) return Check(root, DrawEverything());
  return Usage();
}
