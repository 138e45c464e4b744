// The project file as the document hands it over: whatever the file holds.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzEntry.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"

extern const FuzzToken kProjectFileTokens[] = {
    "KVZ"sv, "vnsP"sv, "th"sv, "cH"sv, "SFNK"sv, "STUP"sv, "IMGb"sv, "KSPA"sv, "dipC"sv, "TSXG"sv, "\x55\x5A"sv, "\x9A\x5A"sv, "\xAA\x55"sv,
    "\xE4\x07"sv, "\x64\x00"sv, "\x0C\x00\x00\x00"sv, "\xFF\xFF\xFF\xFF"sv, {}};

namespace {

class CFuzzProjectControl : public CControlBase {
 public:
  CFuzzProjectControl(CScreenBase* owner, int make) : CControlBase(owner, make) {}
};

CControlBase* MakeControl(CScreenBase* owner, int make) { return new CFuzzProjectControl(owner, make); }

void Fail(const char* what) {
  std::fprintf(stderr, "project file: %s\n", what);
  std::abort();
}

}  // namespace

// What loads saves as many bytes as its size query says, and those bytes load again.
void FuzzLoadProject(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    SetControlMaker(12, MakeControl);
    return true;
  }();
  (void)registered;
  CProject project;
  const int used = project.Load(data, static_cast<UINT>(size));
  if (used > static_cast<int>(size)) Fail("more bytes used than given");
  if (used < 0) return;
  const int needed = project.Save(nullptr, 0);
  std::vector<BYTE> saved(static_cast<std::size_t>(needed));
  if (project.Save(saved.data(), static_cast<UINT>(saved.size())) != needed) Fail("size query and save differ");
  CProject again;
  if (again.Load(saved.data(), static_cast<UINT>(saved.size())) > needed) Fail("reload used more than given");
}
