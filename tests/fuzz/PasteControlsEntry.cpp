// The page clipboard: a payload another editor (or anything else) put on the clipboard is
// pasted from its count field. What is pasted is selected, copies again within its size, and
// undoing the paste leaves the page empty. (Whether a copy pastes whole again is left out:
// this program carries no string tables, so lists that bind by name bind nothing here.)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzEntry.h"
#include "devices/DeviceBase.h"
#include "devices/DeviceCollection.h"
#include "project/ControlBase.h"
#include "project/OperateCtrl.h"
#include "project/ScreenBase.h"

extern const FuzzToken kPasteControlsTokens[] = {
    "\x01\x00\x00\x00"sv, "\x02\x00\x00\x00"sv, "\x06\x00\x00\x00"sv, "\x09\x00\x00\x00"sv,
    "\x63\x00\x00\x00"sv, "\xFF\xFF\xFF\x7F"sv, "\x00\x00\x00\x00"sv, {}};

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "paste-controls: %s\n", what);
  std::abort();
}

CDeviceBase* Panel() {
  static std::unique_ptr<CDeviceBase> device = CDeviceCollection::GetInstance().CreateDevice(2020);
  return device.get();
}

}  // namespace

void FuzzPasteControls(const std::uint8_t* data, std::size_t size) {
  CScreenBase page(1);
  page.SetDevice(Panel());
  COperateCtrl undo;
  undo.SetScreen(&page);
  page.SetPasteSource(static_cast<DWORD>(size), 1, static_cast<int>(size & 1));
  const int used = page.PasteControls(data, static_cast<UINT>(size));
  if (used < 0 || used > static_cast<int>(size)) Fail("used more bytes than it was given");
  const int pasted = page.GetControlCount();
  if (page.GetSelection().GetCount() != pasted) Fail("a pasted control is not selected");
  if (!pasted) return;
  undo.RecordAddSelected();

  const int copySize = page.CopySelection(nullptr, 0, 0);
  if (copySize <= 12) Fail("no payload for pasted controls");
  std::vector<BYTE> payload(static_cast<std::size_t>(copySize));
  if (page.CopySelection(payload.data(), static_cast<UINT>(copySize), 0) != copySize) Fail("copy short of its size");
  CScreenBase again(1);
  again.SetDevice(Panel());
  if (again.PasteControls(payload.data() + 8, static_cast<UINT>(copySize - 8)) > copySize - 8)
    Fail("a copy of pasted controls used more bytes than it holds");

  if (!undo.Undo() || page.GetControlCount() != 0) Fail("undoing the paste left controls");
  if (!undo.Redo() || page.GetControlCount() > pasted) Fail("redoing the paste brought more than was pasted");
}
