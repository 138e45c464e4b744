// The texts of the file and colour dialogs, in the thread's UI language (English, or
// Simplified Chinese), in the ANSI code page.
#pragma once

#include <string>

namespace platform::framework {

enum class CommonDialogText {
  kOpenTitle,
  kSaveAsTitle,
  kOpenButton,
  kSaveButton,
  kCancelButton,
  kOkButton,
  kFileNameLabel,
  kFileTypeLabel,
  kFileNotFound,  // "%1" is the path
  kPathNotFound,
  kReplaceFile,
  kColorTitle,
  kBasicColorsLabel,
  kCustomColorsLabel,
  kDefineCustomColors,
  kAddToCustomColors,
  kRedLabel,
  kGreenLabel,
  kBlueLabel,
};

std::string CommonDialogTextOf(CommonDialogText text);
// The text with "%1" replaced by `argument`.
std::string FormatCommonDialogText(CommonDialogText text, const std::string& argument);

}  // namespace platform::framework
