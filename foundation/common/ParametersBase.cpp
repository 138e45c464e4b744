#include "foundation/common/ParametersBase.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/common/InitSetting.h"
#include "foundation/common/Language.h"
#include "platform/win/DisplayModel.h"

namespace {

// The table is made during static initialisation, before the application object runs; an
// access before or after its life finds no table and reads 0.
CParametersBase g_parameters;

constexpr double kDesignDpi = 96.0;
// The style that new controls receive, remembered from one run to the next.
constexpr int kNewControlStyleEntry = 30;
constexpr UINT kNewControlStyleIndex = 515;
// The attribute pane opens wide enough for the usual values (the longest model name, a port
// at 115200 baud) beside the button of their row; the values are the same in both languages,
// only the names are shorter in Chinese.
constexpr int kEnglishPaneWidth = 410;
constexpr int kChinesePaneWidth = 372;

struct ScaledEntry {
  UINT index;
  double constant;
};

// Sizes that are plainly int(constant × factor).
constexpr ScaledEntry kScaledEntries[] = {
    {2, 100},   {3, 900},   {4, 600},   {129, 160}, {132, 2},   {192, 10},  {517, 2},   {519, 210},
    {520, 123}, {528, 70},  {529, 50},  {530, 25},  {531, 20},  {532, 1},   {608, 30},  {609, 30},
    {610, 2},   {611, 20},  {624, 39},  {625, 30},  {626, 150}, {627, 110}, {628, 190}, {629, 30},
    {630, 150}, {631, 22},  {632, 55},  {633, 330}, {640, 115}, {641, 40},  {642, 26},  {643, 20},
    {644, 23},  {645, 20},  {646, 20},  {647, 20},  {648, 90},  {649, 180}, {650, 210}, {651, 22},
    {652, 70},  {653, 30},  {656, 24},
};

struct MinimumEntry {
  UINT index;
  double constant;
  int minimum;
};

// Sizes of the download settings dialog and the shared dialog rows that stay usable at
// 96 DPI: int(constant × factor), raised to a minimum.
constexpr MinimumEntry kMinimumEntries[] = {
    {193, 24, 32},
    {194, 19, 25},
    {196, 18, 20},
    {634, 18, 20},
};

int ReadNewControlStyle() {
  char text[32] = {};
  ReadQuickSavePath(kNewControlStyleEntry, text, sizeof text, "0");
  return std::atoi(text);
}

// The horizontal DPI of the desktop. The drawing layer reads it from the desktop's device
// context; both answer from the display model.
UINT DesktopDpiX() {
  platform::DisplayCaps caps = {};
  if (!platform::GetDisplayCaps(nullptr, &caps)) return static_cast<UINT>(kDesignDpi);
  return caps.dpiX;
}

}  // namespace

CParametersBase& CParametersBase::GetInstance() { return g_parameters; }

CParametersBase::CParametersBase() : m_pTable(new int[kTableSize]()) {}

CParametersBase::~CParametersBase() {
  delete[] m_pTable;
  m_pTable = nullptr;
}

void CParametersBase::Init(double factor) {
  SetUIParam(1, 100);
  for (const ScaledEntry& entry : kScaledEntries) SetScaled(entry.index, entry.constant, factor);
  for (const MinimumEntry& entry : kMinimumEntries) {
    SetScaledAtLeast(entry.index, entry.constant, factor, entry.minimum);
  }
  // The property pane is wider in English: its labels are longer. The widths were 320 and 260
  // for the desktop's 8-point face; in the interface face we draw with, the pane's name column
  // (two fifths of a row) holds the longest English name, "Dynamic vertical coordinate"
  // (153 pixels), only from 410 on, and a Chinese port's settings (baud rate, bits, the parity's
  // name and the line: 141 pixels beside the row's button) only from 290 on.
  SetScaled(128, CLanguage::GetInstance().IsChinese() ? kChinesePaneWidth : kEnglishPaneWidth, factor);
  SetUIParam(513, 1260);
  // Screen editor: record the undo entry of a mouse move at button-down.
  SetUIParam(514, 1);
  SetUIParam(kNewControlStyleIndex, ReadNewControlStyle());
  SetUIParam(518, 43);
}

int CParametersBase::Scale(int n) const {
  return static_cast<int>(static_cast<long long>(n) * ScalePercent() / 100);
}

double CParametersBase::ScaleF(double v) const { return ScalePercent() * v / 100.0; }

int CParametersBase::Unscale(int n) const {
  const int percent = ScalePercent();
  if (percent == 0) return 0;
  return static_cast<int>(static_cast<long long>(n) * 100 / percent);
}

double CParametersBase::UnscaleF(double v) const {
  const int percent = ScalePercent();
  if (percent == 0) return 0.0;
  return v * 100.0 / percent;
}

int CParametersBase::GetUIParam(UINT index) const {
  if (!m_pTable || index >= kTableSize) return 0;
  return m_pTable[index];
}

void CParametersBase::SetUIParam(UINT index, int value) {
  if (!m_pTable || index >= kTableSize) return;
  m_pTable[index] = value;
}

void CParametersBase::SetScaled(UINT index, double constant, double factor) {
  SetUIParam(index, static_cast<int>(constant * factor));
}

void CParametersBase::SetScaledAtLeast(UINT index, double constant, double factor, int minimum) {
  SetUIParam(index, std::max(static_cast<int>(constant * factor), minimum));
}

double DesktopDisplayFactor() { return std::max(DesktopDpiX() / kDesignDpi, 1.0); }
