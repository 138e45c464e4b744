// The two version numbers every reader and writer of project data needs: this editor's own
// software version, stamped into every file it saves, and the file version of the project
// read last, which loaders ask before reading a field that later versions added.
#pragma once

#include "platform/win/WinTypes.h"

class CGlobalAttributes {
 public:
  static CGlobalAttributes& GetInstance();

  CGlobalAttributes();
  CGlobalAttributes(const CGlobalAttributes&) = delete;
  CGlobalAttributes& operator=(const CGlobalAttributes&) = delete;
  virtual ~CGlobalAttributes();

  double GetSoftwareVersion() const { return m_dSoftwareVersion; }
  double GetProjectVersion() const { return m_dProjectVersion; }
  // The header check stores the file's version; -1.0 while a read is being prepared, so
  // that no gate passes until the header has been read.
  void SetProjectVersion(double version) { m_dProjectVersion = version; }

  // TRUE when the project file was written by version n / 100 or later (212 for 2.12).
  BOOL IsProjectVersionAbove(WORD n) const;

 private:
  const double m_dSoftwareVersion = 4.87;
  double m_dProjectVersion = 0.0;
};
