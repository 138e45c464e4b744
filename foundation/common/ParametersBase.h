// The process-wide table of layout numbers (UI metrics). Custom windows read their sizes from
// it by index instead of using literal pixel sizes, so that the editor looks the same at every
// display scale: the sizes are computed once at start-up from the display factor. A few slots
// also hold process-wide editor settings (see ParametersBase.cpp for the indices).
#pragma once

#include "platform/win/WinTypes.h"

class CParametersBase {
 public:
  static constexpr UINT kTableSize = 1024;

  static CParametersBase& GetInstance();

  CParametersBase();
  CParametersBase(const CParametersBase&) = delete;
  CParametersBase& operator=(const CParametersBase&) = delete;
  virtual ~CParametersBase();

  // Fills the table for display factor `factor` (at least 1.0). Runs once at start-up, after
  // the UI language is chosen and before any window is created.
  void Init(double factor);

  // Design sizes at 96 DPI to pixels and back, by the scale percentage (index 2). Before
  // Init there is no percentage: every result is 0.
  int Scale(int n) const;
  double ScaleF(double v) const;
  int Unscale(int n) const;
  double UnscaleF(double v) const;

  // Indices of 1024 and above (a negative index converts to one) read as 0 and are not
  // written.
  int GetUIParam(UINT index) const;
  void SetUIParam(UINT index, int value);

 private:
  int ScalePercent() const { return GetUIParam(2); }
  // Stores int(constant × factor), the product taken in double precision.
  void SetScaled(UINT index, double constant, double factor);
  void SetScaledAtLeast(UINT index, double constant, double factor, int minimum);

  int* m_pTable;
};

// The display factor of the desktop: its horizontal DPI over 96, never below 1.0.
double DesktopDisplayFactor();
