// A control's record as a page's loader meets it: the type at its head chooses the class
// from the factory, which loads and binds the rest. Whatever loads saves as many bytes as its
// size query says, draws in each of its states, and hands its data blocks to a compile.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzEntry.h"
#include "foundation/gui/GUIEXDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/FirstGenerationTables.h"

extern const FuzzToken kControlRecordTokens[] = {
    "\x01\x00\x00\x00"sv, "\x03\x00\x00\x00"sv, "\x08\x00\x00\x00"sv, "\x0C\x00\x00\x00"sv, "\x1D\x00\x00\x00"sv,
    "\x06\x00"sv,         "\x04\x00"sv,         "edoN"sv,             "\xFF\xFF\xFF\xFF"sv, "\x00\x00\x00\x00"sv,
    "\x14\x00\x00\x00"sv, "\x17\x00\x00\x00"sv, "\x18\x00\x00\x00"sv, "\x21\x00\x00\x00"sv, "\x15\x00\x00\x00"sv,
    "\x16\x00\x00\x00"sv, {}};

namespace {

// Drawing a control of any size is the surface's business; the entry keeps to sizes a
// page can hold so that a run stays quick.
constexpr int kLargestDrawn = 1024;
constexpr int kSurfaceSize = 96;

void Fail(const char* what) {
  std::fprintf(stderr, "control-record: %s\n", what);
  std::abort();
}

void DrawEachState(CControlBase& control) {
  if (control.GetWidth() > kLargestDrawn || control.GetHeight() > kLargestDrawn) return;
  CDC reference;
  reference.Attach(GetDC(nullptr));
  {
    COM_GUI_EX::CGUIEXDC surface(&reference, kSurfaceSize, kSurfaceSize);
    const int count = control.GetItemCount();
    for (int item = -1; item < count && item < 4; ++item) {
      control.SetCurrentItem(item);
      control.DrawDesign(&surface, 2, 2);
    }
    control.SetCurrentItem(-1);
  }
  ReleaseDC(nullptr, reference.Detach());
}

void ReadBlocks(CControlBase& control) {
  for (int kind : {tagFirstGenerationData::kTexts, tagFirstGenerationData::kValues, tagFirstGenerationData::kBlocks}) {
    tagFirstGenerationData data;
    const int length = control.AppendCompileData(kind, data);
    if (length < 0 || length % 4 != 0) Fail("a data block of a length not padded to four bytes");
    for (const auto& block : data.blocks)
      if (!block.data && block.length) Fail("a data block without bytes");
  }
}

}  // namespace

void FuzzLoadControlRecord(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  const int type = static_cast<int>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<unsigned>(data[3]) << 24);
  std::unique_ptr<CControlBase> control(CreateControl(type, nullptr, 0, 0));
  if (!control) return;
  const int used = control->Load(data, static_cast<UINT>(size));
  if (used > static_cast<int>(size)) Fail("more bytes used than given");
  if (used < 0) return;
  const int needed = control->Save(nullptr, 0);
  std::vector<BYTE> saved(static_cast<std::size_t>(needed > 0 ? needed : 0));
  if (control->Save(saved.data(), static_cast<UINT>(saved.size())) != needed) Fail("save differs from its size query");
  (void)control->GetText();
  (void)control->GetTextW();
  DrawEachState(*control);
  ReadBlocks(*control);
  // History controls look for a data-saving item in their blocks and drop it from them.
  if (control->UsesHistoryGroup(1)) control->RemoveHistoryGroup(1);
  std::unique_ptr<CControlBase> again(CreateControl(type, nullptr, 0, 0));
  if (again->Load(saved.data(), static_cast<UINT>(saved.size())) > static_cast<int>(saved.size()))
    Fail("the saved record reads past itself");
}
