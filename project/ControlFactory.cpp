#include "project/ControlFactory.h"

#include <array>
#include <vector>

#include "foundation/common/Language.h"
#include "project/ControlBase.h"

namespace {

struct tagControlClass {
  int type;
  ControlMaker make;
};

// One line per control class and type number, for example
//   {13, [](CScreenBase* s, int make) -> CControlBase* { ... }},
// where types sharing a class also run their set-up when made with attributes.
const std::vector<tagControlClass>& ControlClasses() {
  static const std::vector<tagControlClass> classes = {};
  return classes;
}

std::array<ControlMaker, kLastControlType + 1>& Makers() {
  static std::array<ControlMaker, kLastControlType + 1> makers = [] {
    std::array<ControlMaker, kLastControlType + 1> table{};
    for (const tagControlClass& entry : ControlClasses()) table[static_cast<std::size_t>(entry.type)] = entry.make;
    return table;
  }();
  return makers;
}

bool IsKnownType(int type) { return type >= kFirstControlType && type <= kLastControlType; }

// Types 36 to 38 came after two names that no type uses (8035, 8036).
UINT TypeNameId(int type) { return type <= 35 ? static_cast<UINT>(8000 + type - 1) : static_cast<UINT>(8001 + type); }

}  // namespace

CControlBase* CreateControl(int type, CScreenBase* owner, int make, int /*style*/) {
  if (!IsKnownType(type)) return nullptr;
  const ControlMaker maker = Makers()[static_cast<std::size_t>(type)];
  return maker ? maker(owner, make) : nullptr;
}

int GetControlTypeName(int type, CString& out) {
  if (!IsKnownType(type)) return 0;
  out = CLanguage::GetInstance().LoadText(TypeNameId(type));
  return 1;
}

ControlMaker SetControlMaker(int type, ControlMaker maker) {
  if (!IsKnownType(type)) return nullptr;
  ControlMaker& slot = Makers()[static_cast<std::size_t>(type)];
  const ControlMaker previous = slot;
  slot = maker;
  return previous;
}
