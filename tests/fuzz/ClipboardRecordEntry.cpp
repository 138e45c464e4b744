// A record of copied controls from the clipboard (another editor, or any program that uses
// the format's name): its heads, the controls, the GIF block and the string block are each
// read from the bytes the parts before them left. What is pasted is selected, copies into a
// record of its own that pastes the same number of controls again.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GifManagement.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "devices/compiler/UnicodeStringMG.h"
#include "editor/ControlsClipboard.h"
#include "project/ScreenBase.h"

extern const FuzzToken kClipboardRecordTokens[] = {
    "\x01\x00\x00\x00"sv, "\x02\x00\x00\x00"sv, "\x06\x00\x00\x00"sv, "\x1F\x00\x14\x10"sv,
    "\xDD\xB4\x3C\x0D\x68\x40\x6C\x3E\x7E\x7F\xE0\xAC\x16\x4B\xB5\xDA"sv, "\xFF\xFF\xFF\x7F"sv, "\x00\x00\x00\x00"sv,
    {}};

namespace {

constexpr DWORD kPastingThread = 7;

void Fail(const char* what) {
  std::fprintf(stderr, "clipboard-record: %s\n", what);
  std::abort();
}

CDeviceBase* Panel() {
  static std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(2020);
  return device.get();
}

}  // namespace

void FuzzPasteClipboardRecord(const std::uint8_t* data, std::size_t size) {
  CScreenBase page(1);
  page.SetDevice(Panel());
  const int pasted = controls_clipboard::PasteRecord(page, data, size, kPastingThread);
  if (pasted != page.GetSelection().GetCount()) Fail("the answer is not the pasted selection");
  if (pasted > page.GetControlCount()) Fail("more pasted than the page holds");
  if (pasted) {
    const std::vector<BYTE> record = controls_clipboard::BuildRecord(page, 0, kPastingThread);
    if (record.size() <= controls_clipboard::kCountOffset) Fail("no record of pasted controls");
    CScreenBase again(1);
    again.SetDevice(Panel());
    if (controls_clipboard::PasteRecord(again, record.data(), record.size(), kPastingThread) != pasted)
      Fail("a copy of pasted controls pastes another number");
  }
  // The project-wide tables the merge fills start empty for the next input.
  CGifManagement::GetInstance().RemoveAll();
  CUnicodeStringMG::GetInstance().RemoveAll();
}
