#include "properties/SystemConfigTable.h"

#include "editor/TavolexAppState.h"
#include "foundation/common/Language.h"
#include "platform/win/WinTypes.h"
#include "project/AttributeBase.h"

namespace system_config {

namespace {

struct NamedNumber {
  UINT nameId;
  int number;
};

constexpr NamedNumber kParameters[] = {
    {7268, 0},   // "Display Comm Error"
    {7269, 1},   // "Screen Saver"
    {7274, 1},   // "Screen Display"
    {7273, 2},   // "Screen Saver Time (s)"
    {7270, 2},   // "Screen Saver Time (10s Unit)"
    {7271, 3},   // "Screen Bright"
    {7272, 4},   // "Screen Saver Bright"
    {7290, 5},   // "Loop Start"
    {7291, 6},   // "Loop End"
    {7292, 7},   // "Loop Switch Time"
    {7278, 8},   // "Screen Saver Jump"
    {7282, 9},   // "Startup Setting"
    {7240, 10},  // "Screensaver brightness setting"
    {7241, 11},  // "Screensaver display brightness"
};

constexpr NamedNumber kSettingsCodes[] = {
    {7261, 1},  {7262, 10}, {7263, 11}, {7264, 12}, {7265, 20},
    {7266, 21}, {7267, 22}, {7293, 23}, {7294, 24}, {7245, 26},
};

template <std::size_t N>
int Lookup(CAttributeBase& attribute, const NamedNumber (&table)[N], int otherwise) {
  // Matched without renaming: the settings keep the names they were made with.
  LPCSTR name = attribute.GetName();
  if (!name) return otherwise;
  for (const NamedNumber& entry : table) {
    if (CLanguage::GetInstance().IsTextOf(name, entry.nameId)) return entry.number;
  }
  return otherwise;
}

}  // namespace

int ParameterOf(CAttributeBase& attribute) { return Lookup(attribute, kParameters, -1); }

int SettingsCodeOf(CAttributeBase& attribute) { return Lookup(attribute, kSettingsCodes, 0); }

CProject* CurrentProject() { return theApp.GetCurrentProject(); }

}  // namespace system_config
