// The names (string-table ids) of the attributes the progress bars and the slider share.
#pragma once

#include "platform/win/WinTypes.h"

namespace bar_names {

constexpr UINT kModeName = 7500;
constexpr UINT kReservedName = 7501;
constexpr UINT kMaxName = 7502;
constexpr UINT kMinName = 7503;
constexpr UINT kCurrentValName = 7506;
constexpr UINT kProgressDisplayName = 7515;
constexpr UINT kProgressDisplayColorName = 7519;
constexpr UINT kBackImageDataName = 7920;
constexpr UINT kForeImageDataName = 7921;
constexpr UINT kBackImageName = 7922;
constexpr UINT kForeImageName = 7923;

}  // namespace bar_names
