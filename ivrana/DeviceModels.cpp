/*
 * Turns the chip words a loader reports into device classes and display names. The class tests and
 * both name functions branch on the type number, the low seven bits of the type word.
 * LoaderModelName tries its own types first and hands the rest to HmiModelName, whose empty result
 * means the type is unknown there too.
 */
#include "ivrana/DeviceModels.h"

#include <iterator>

namespace ivrana {

namespace {

// The output kinds of the compact controllers, bits 8 to 14 of the type word.
constexpr const char* kOutputKinds[] = {"R",   "T",    "RT",  "S",    "R-AC", "T-AC", "R-DC", "T-DC",
                                        "4AD", "4DA",  "2AD2DA", "TC", "PT",  "HC",   "PWM",  "ETH",
                                        "485", "232",  "CAN", "WIFI", "4G",   "GPS",  "LORA", "BT"};
constexpr const char* kDefaultOutputKind = "X";

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

std::string OutputKindName(WORD typeWord) {
  // Bit 15 is masked off, so the kind runs from 0 to 127; the table covers 0 to 23 and the rest
  // give "X".
  const int kind = (typeWord >> 8) & 0x7F;
  return kind < static_cast<int>(std::size(kOutputKinds)) ? kOutputKinds[kind] : kDefaultOutputKind;
}

}  // namespace

bool IsSmallDevice(int type) {
  // These are the ranges LoaderModelName names IVC1, IVM, IVT and IVA. A type added here also
  // changes how StampFirmwareImage marks its image.
  return InRange(type, 1, 6) || InRange(type, 14, 18) || InRange(type, 33, 38) || InRange(type, 46, 48);
}

bool IsHmiPanel(int type) { return type == 72 || type == 73 || InRange(type, 124, 127); }

bool IsPagedServo(int type, WORD version) { return type == 19 && version >= 630 && version <= 639; }

std::size_t LargestFlashBytes() { return 1024 * 1024; }

bool LoaderErasesBefore(WORD version, DWORD deviceOffset) {
  const bool erasingLoader =
      version == 380 || version == 381 || version == 600 || version == 601 || version == 610 || version == 611;
  // Version and offset must both match: version 600 gives true at 131072 but false at 65536.
  return erasingLoader && (deviceOffset == 0 || deviceOffset == 131072);
}

std::string HmiModelName(int type, WORD subType) {
  // These types are told apart by the subtype. An unlisted subtype still gives a text, so
  // LoaderModelName shows that and not "Unknown device".
  if (type == 72 || type == 73 || type == 127) {
    switch (subType) {
      case 10001: return " TX-43R 480x272";
      case 10002:
      case 10004: return " TX-70R 800x480";
      case 10003: return " TX-100R 1024x600";
      case 10005: return " TX-43C 480x272";
      case 10006:
      case 10008: return " TX-70C 800x480";
      case 10007: return " TX-100C 1024x600";
      default: return " HMI type not valid";
    }
  }
  switch (type) {
    case 74: return " TX-PLC panel (USB)";
    case 124: return " TX-43 4.3 inch panel";
    case 125: return " TX-70 7.0 inch panel";
    case 126: return " TX-100 10.0 inch panel";
    default: return "";
  }
}

std::string LoaderModelName(const WORD chip[11]) {
  const int type = DeviceType(chip[kChipTypeWord]);
  const WORD version = chip[kChipVersion];
  const WORD board = chip[kChipBoard];
  // Type word 0x0203 has type 3 and output kind 2, which gives " IVC1-24RT".
  if (InRange(type, 1, 6)) return " IVC1-" + std::to_string(type * 8) + OutputKindName(chip[kChipTypeWord]);
  if (type == 7) return board > 100 ? " IVC2 controller(" + std::to_string(board) + ")" : " IVC2 controller";
  if (InRange(type, 14, 18)) return " IVM-" + std::to_string(type - 13) + " extension module";
  if (type == 19) return IsPagedServo(type, version) ? " IVS servo drive II" : " IVS servo drive";
  if (InRange(type, 33, 38)) return " IVT-" + std::to_string(type - 32) + " temperature module";
  if (InRange(type, 46, 48)) return " IVA-" + std::to_string(type - 45) + " analog module";
  if (type == 68) return " IVP motion controller-" + std::to_string(chip[kChipSubType]);
  const std::string panel = HmiModelName(type, chip[kChipSubType]);
  if (!panel.empty()) return panel;
  return " Unknown device";
}

}  // namespace ivrana
