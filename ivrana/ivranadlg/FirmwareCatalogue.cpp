/*
 * Works out the dialog's lists and device decisions from constants and arguments alone, with no
 * state kept between calls. The list functions generate their texts by rule from an index, and the
 * decision functions map a device's type, version and sub-type to an image or a launch value. Row
 * numbers have to agree between CatalogueRow and CatalogueRowOfFileName, which share
 * kCatalogueRows as their limit.
 */
#include "ivrana/ivranadlg/FirmwareCatalogue.h"

#include <cctype>
#include <cstdio>

#include "ivrana/LoaderValues.h"

namespace ivrana {

namespace {

// The catalogue after row 0 names the devices the tool serves by family and model; the
// numbering runs on within each family.
constexpr const char* kFamilies[] = {"Controller board", "Temperature controller", "Weighing controller",
                                     "Servo drive",      "Motion controller",      "Panel meter",
                                     "IO module",        "Gateway"};
constexpr int kFamilyCount = static_cast<int>(sizeof kFamilies / sizeof kFamilies[0]);

// The sensors the parameter sets of the measuring devices are made for.
constexpr const char* kSensors[] = {"PT100", "K", "J", "E", "T", "S", "R", "B", "N", "Cu50"};
constexpr int kFirstParameterSet = 200;
constexpr int kParameterSets = 97;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Both ends of a range belong to it: 343 gives true, 344 and 345 fall into a gap and give false.
bool VersionForcesFirstValue(WORD version) {
  static constexpr int kRanges[][2] = {{240, 245}, {340, 343}, {346, 353}, {360, 379}, {382, 391}, {500, 501},
                                       {600, 605}, {608, 609}, {614, 615}, {620, 623}, {626, 633}, {640, 641}};
  for (const auto& range : kRanges)
    if (InRange(version, range[0], range[1])) return true;
  return false;
}

}  // namespace

// Row 10 gives family 9 % 8 = 1 and model 9 / 8 + 1 = 2, so it reads " 10 |Temperature controller
// M02 V1.10". The leading space below 100 keeps the bars in one column.
std::string CatalogueRow(int row) {
  if (row == 0) return " 00 |Tavolex2020人机界面 V2.16a";
  if (row < 0 || row >= kCatalogueRows) return "";
  const int family = (row - 1) % kFamilyCount;
  const int model = (row - 1) / kFamilyCount + 1;
  char text[96];
  std::snprintf(text, sizeof text, row < 100 ? " %02d |%s M%02d V1.%02d" : "%03d |%s M%02d V1.%02d", row,
                kFamilies[family], model, row % 100);
  return text;
}

// The sets run from 200 to 296. Set 205 is a multiple of 5 and takes sensor 41 % 10 = 1, giving
// "C205 |K"; set 206 has no sensor after the bar.
std::vector<ParameterSetItem> ParameterSetItems() {
  std::vector<ParameterSetItem> items;
  for (int i = 0; i < kParameterSets; ++i) {
    const int set = kFirstParameterSet + i;
    char text[48];
    // Only some sets were made for one sensor; the others are general.
    if (set % 5 == 0)
      std::snprintf(text, sizeof text, "C%03d |%s", set, kSensors[(set / 5) % 10]);
    else
      std::snprintf(text, sizeof text, "C%03d |", set);
    items.push_back({text, set});
  }
  return items;
}

// Station 10 appears twice, as item 0 and as item 10; from item 1 on the index equals the station
// number.
std::vector<std::string> StationItems() {
  std::vector<std::string> items{"站号:10"};
  for (int station = 1; station <= 220; ++station) items.push_back("站号:" + std::to_string(station));
  return items;
}

// Types 124 to 126 give images 1 to 3 whatever their version. The panel family needs version 643
// or later, and there sub-type 10003 gives image 3.
int FirmwareImageFor(int type, WORD version, WORD subType) {
  if (type >= 124 && type <= 126) return type - 123;
  const bool panelFamily = type == 72 || type == 73 || type == 127;
  if (!panelFamily || version < 643) return 0;
  if (subType >= 10001 && subType <= 10008) return subType - 10000;
  return 0;
}

// The version is tested first and overrides type and sub-type. Type 68 with sub-type 11, for
// instance, settles nothing unless its version lies in one of the ranges.
LaunchChoice ChooseLaunchValue(WORD version, int type, WORD subType) {
  if (VersionForcesFirstValue(version)) return {true, kLaunchValueFirst, false};
  if (InRange(type, 19, 22) || type == 27 || InRange(type, 49, 52) || type == 57)
    return {true, kLaunchValueFirst, false};
  if (type == 68) {
    if (InRange(subType, 1, 10) || InRange(subType, 100, 103)) return {true, kLaunchValueFirst, false};
    return {};
  }
  return {true, kLaunchValueSecond, true};
}

int CatalogueRowOfFileName(const std::string& path) {
  // The three characters before the extension and its dot.
  if (path.size() < 7) return -1;
  // Counts on an extension of three letters: "tool005.exe" has 11 characters, so the end is 7 and
  // the digits at 4 to 6 give 5. With 300 in their place the result is -1.
  const std::size_t end = path.size() - 4;
  int row = 0;
  for (std::size_t i = end - 3; i < end; ++i) {
    // The cast matters for paths with bytes above 127, since isdigit is undefined for negative
    // values.
    if (!std::isdigit(static_cast<unsigned char>(path[i]))) return -1;
    row = row * 10 + (path[i] - '0');
  }
  return row < kCatalogueRows ? row : -1;
}

}  // namespace ivrana
