// The attribute-list loader reads every list of every control of a project file and of the
// private clipboard.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzEntry.h"
#include "datafeatures/GlobalAttributes.h"
#include "project/AttrList.h"

extern const FuzzToken kAttrListTokens[] = {
    "\x01\x00\x00\x00"sv, "\x05\x00\x00\x00"sv, "\x06\x00\x00\x00"sv, "\x08\x00"sv, "\x11\x20"sv, "\xFF\xFF\xFF\xFF"sv,
    "\x00\x00\x00\x00"sv, {}};

namespace {

std::vector<BYTE> Saved(CAttrList& list) {
  std::vector<BYTE> bytes(static_cast<std::size_t>(list.Save(nullptr, 0)));
  if (!bytes.empty()) list.Save(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Lists load under the version of the project file that holds them; whatever this editor
// saves carries its own version.
class CProjectVersion {
 public:
  explicit CProjectVersion(double version) : m_previous(CGlobalAttributes::GetInstance().GetProjectVersion()) {
    CGlobalAttributes::GetInstance().SetProjectVersion(version);
  }
  ~CProjectVersion() { CGlobalAttributes::GetInstance().SetProjectVersion(m_previous); }
  CProjectVersion(const CProjectVersion&) = delete;
  CProjectVersion& operator=(const CProjectVersion&) = delete;

 private:
  double m_previous;
};

double CurrentVersion() { return CGlobalAttributes::GetInstance().GetSoftwareVersion(); }

// What a list saves after a load, it loads again and saves the same. The Custom group is
// left out of the check: it binds by name, and this program carries no string tables.
void CheckStable(int kind, const std::vector<BYTE>& written) {
  if (kind == CAttrList::kKindCustom) return;
  const CProjectVersion saved(CurrentVersion());
  std::unique_ptr<CAttrList> again(kind ? CreateAttributeGroup(nullptr, kind, 0) : new CAttrList);
  if (again->Load(written.data(), static_cast<UINT>(written.size())) != static_cast<int>(written.size()) ||
      Saved(*again) != written) {
    std::fprintf(stderr, "attribute list (kind %d): a saved list does not load back the same\n", kind);
    std::abort();
  }
}

void LoadEveryKind(const std::uint8_t* data, std::size_t size, double version) {
  for (int kind = CAttrList::kKindNone; kind <= CAttrList::kKindOther; ++kind) {
    std::unique_ptr<CAttrList> list(kind ? CreateAttributeGroup(nullptr, kind, 1) : new CAttrList);
    int used = 0;
    {
      const CProjectVersion loaded(version);
      used = list->Load(data, static_cast<UINT>(size));
    }
    if (used > static_cast<int>(size)) std::abort();
    if (used < 0) continue;
    CheckStable(kind, Saved(*list));
  }
}

}  // namespace

void FuzzLoadAttributeList(const std::uint8_t* data, std::size_t size) { LoadEveryKind(data, size, CurrentVersion()); }

// Files from before the font-size list changed have their sizes converted on load.
void FuzzLoadOldAttributeList(const std::uint8_t* data, std::size_t size) { LoadEveryKind(data, size, 2.0); }
