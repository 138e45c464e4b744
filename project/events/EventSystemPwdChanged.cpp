#include "project/events/EventSystemPwdChanged.h"

#include <cstring>

#include "editor/TavolexAppState.h"
#include "project/AttributeBase.h"
#include "project/Project.h"

namespace {
constexpr int kLevelCount = 6;

// The level is the digit that ends the name ("System Password3"); 0 for any other name.
int LevelOf(const CAttributeBase* attribute) {
  LPCSTR name = attribute->GetName();
  if (!name) return 0;
  const std::size_t length = std::strlen(name);
  const int level = length ? name[length - 1] - '0' : 0;
  return level >= 1 && level <= kLevelCount ? level : 0;
}
}  // namespace

CEventSystemPwdChanged* CEventSystemPwdChanged::GetInstance() {
  static CEventSystemPwdChanged instance;
  return &instance;
}

// The value is a password: it goes to the panel's parameters and nowhere else.
int CEventSystemPwdChanged::Execute(CAttributeBase* attribute, const VARIANT& /*value*/) {
  if (!IsEnabled() || !attribute) return 0;
  const int level = LevelOf(attribute);
  CProject* project = theApp.GetCurrentProject();
  if (!level || !project) return 0;
  const DWORD password = static_cast<DWORD>(attribute->ToInt());
  project->SetSystemParameter(2 * level + 30, static_cast<int>(password & 0xFFFF));
  project->SetSystemParameter(2 * level + 31, static_cast<int>(password >> 16));
  return 1;
}
