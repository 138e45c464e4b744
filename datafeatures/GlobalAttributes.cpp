#include "datafeatures/GlobalAttributes.h"

namespace {
// Constructed before any code that reads project data runs; lives until exit.
CGlobalAttributes g_globalAttributes;
}  // namespace

CGlobalAttributes& CGlobalAttributes::GetInstance() { return g_globalAttributes; }

CGlobalAttributes::CGlobalAttributes() = default;

CGlobalAttributes::~CGlobalAttributes() = default;

BOOL CGlobalAttributes::IsProjectVersionAbove(WORD n) const {
  // Many versions fall just short of their gate in a double (2.03 × 100 is 202.99999999999997);
  // the small margin lets a file of version 2.03 pass gate 203 while one of 2.02 still fails.
  return m_dProjectVersion * 100.0 + 0.0001 > static_cast<double>(n) ? TRUE : FALSE;
}
