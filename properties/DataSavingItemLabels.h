// The open project's data-saving items as the history dialogs offer them: in table order,
// each by its id, its name and its label "name [address]". Taken once when a dialog is made.
#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/WinTypes.h"

struct tagDataSavingItemLabels {
  std::vector<DWORD> ids;
  std::vector<CString> names;
  std::vector<CString> labels;

  // Empty without an open project.
  static tagDataSavingItemLabels OfCurrentProject();
  // The label of the first item with the id; empty when none has it.
  CString LabelOf(DWORD id) const;
  // The position of the first (or last) item with the label; -1 when none has it.
  int FirstWithLabel(const CString& label) const;
  int LastWithLabel(const CString& label) const;
};
