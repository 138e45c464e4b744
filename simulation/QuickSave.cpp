/*
 * Turns typed settings into text under numbered profile keys and back. Each function adds its key
 * base and ends in ReadQuickSavePath or WriteQuickSavePath; integers pass through ReadInt and
 * WriteInt, which agree on plain decimal text.
 */
#include "simulation/QuickSave.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "foundation/common/InitSetting.h"

namespace {

// Values are read into a path-sized buffer; the profile itself hands out at most 254 bytes.
constexpr int kValueBufferSize = 260;

int ReadInt(int key, int defaultValue) {
  char defaultText[16];
  std::snprintf(defaultText, sizeof defaultText, "%d", defaultValue);
  char value[kValueBufferSize] = {};
  ReadQuickSavePath(key, value, sizeof value, defaultText);
  // Parsed wide and then clamped, so 3000000000 comes back as 2147483647. Text that doesn't start
  // with a number gives 0, not the default.
  const long long number = std::strtoll(value, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

BOOL WriteInt(int key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return WriteQuickSavePath(key, text);
}

}  // namespace

void QuickSaveRead(int n, CString& out, LPCSTR defaultText) {
  char value[kValueBufferSize] = {};
  ReadQuickSavePath(n, value, sizeof value, defaultText);
  out = value;
}

void QuickSaveReadText(CString& out, LPCSTR defaultText, int n) { QuickSaveRead(n, out, defaultText); }

void QuickSaveGetText(int n, CString& out, LPCSTR defaultText) {
  QuickSaveRead(kQuickSaveFileChooserBase + n, out, defaultText);
}

// Pane 3 is key 203. n has to stay below 100, because 200 + 100 is already the first screen pane
// key.
int QuickSaveGetInt200(int n, int defaultValue) { return ReadInt(kQuickSaveControlPaneBase + n, defaultValue); }

int QuickSaveGetInt300(int n, int defaultValue) { return ReadInt(kQuickSaveScreenPaneBase + n, defaultValue); }

int QuickSaveGetDisplayScale() { return ReadInt(kQuickSaveDisplayScale, 0); }
int QuickSaveGetNewControlStyle() { return ReadInt(kQuickSaveDisplayScale, 0); }

// The default takes the same trip through text as a stored rate, so a default of 1.23456 comes
// back as 1.235 when the key is missing.
double QuickSaveGetZoomRate(double defaultValue) {
  char defaultText[64];
  std::snprintf(defaultText, sizeof defaultText, "%.3f", defaultValue);
  char value[kValueBufferSize] = {};
  ReadQuickSavePath(kQuickSaveZoomRate, value, sizeof value, defaultText);
  return std::strtod(value, nullptr);
}

BOOL QuickSaveWriteText(LPCSTR text, int n) { return WriteQuickSavePath(n, text); }

BOOL QuickSaveSetText(int n, LPCSTR text) { return WriteQuickSavePath(kQuickSaveFileChooserBase + n, text); }

BOOL QuickSaveSetInt200(int n, int value) { return WriteInt(kQuickSaveControlPaneBase + n, value); }

BOOL QuickSaveSetInt300(int n, int value) { return WriteInt(kQuickSaveScreenPaneBase + n, value); }

BOOL QuickSaveSetDisplayScale(int value) { return WriteInt(kQuickSaveDisplayScale, value); }
BOOL QuickSaveSetNewControlStyle(int value) { return WriteInt(kQuickSaveDisplayScale, value); }

// 0.33333 is stored as 0.333, so the rate read back can differ slightly from the one set.
BOOL QuickSaveSetZoomRate(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return WriteQuickSavePath(kQuickSaveZoomRate, text);
}
