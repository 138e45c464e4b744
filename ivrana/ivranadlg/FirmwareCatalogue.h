// What the firmware tool's dialog knows without a device: the firmware catalogue it offers,
// the parameter sets of its hidden list, which embedded image fits an identified device, which
// launch value starts it, and the catalogue row the tool's own file name fixes. Texts are
// UTF-8; the dialog converts them for its controls.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace ivrana {

constexpr int kCatalogueRows = 268;
constexpr int kFirmwareImages = 8;

// Row 0 is the panels' HMI firmware; every row reads "NN |description" (three digits from 100).
std::string CatalogueRow(int row);
// The items of the parameter-set list, in order, with the set number of each.
struct ParameterSetItem {
  std::string text;
  int setNumber;
};
std::vector<ParameterSetItem> ParameterSetItems();
// The station list: "站号:10", then "站号:1" to "站号:220".
std::vector<std::string> StationItems();

// The image (1 to 8) for a device of type `type` (the low 7 bits of its type word), loader
// version and sub-type; 0 when none fits.
int FirmwareImageFor(int type, WORD version, WORD subType);

// The launch value for the device when default parameters are forced. `chosen` is false
// where no value is settled (the session keeps the one it holds); `noForcedDefault` says the
// device has no forced default and gets the second value.
struct LaunchChoice {
  bool chosen = false;
  WORD value = 0;
  bool noForcedDefault = false;
};
LaunchChoice ChooseLaunchValue(WORD version, int type, WORD subType);

// The row that three decimal digits just before the file's extension name ("…005.exe" → 5);
// -1 for a name without them or a row beyond the catalogue.
int CatalogueRowOfFileName(const std::string& path);

}  // namespace ivrana
