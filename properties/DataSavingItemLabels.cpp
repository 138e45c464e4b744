/*
 * Takes a snapshot of the current project's history table and looks up labels in it. The three
 * vectors run in parallel: each node adds one element to each, so an index means the same item in
 * all of them.
 */
#include "properties/DataSavingItemLabels.h"

#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryDataNode.h"
#include "editor/TavolexAppState.h"
#include "project/Project.h"

tagDataSavingItemLabels tagDataSavingItemLabels::OfCurrentProject() {
  tagDataSavingItemLabels items;
  CProject* project = theApp.GetCurrentProject();
  CHistoryDataMG* table = project ? project->GetHistoryDataMG() : nullptr;
  if (!table) return items;
  for (int i = 0; i < table->GetCount(); ++i) {
    const CHistoryDataNode* node = table->GetNodeAt(i);
    // A skipped node leaves no gap, so later positions can be lower than the node's index in the
    // table.
    if (!node) continue;
    CString address;
    CHistoryDataMG::FormatNodeAddress(node->Info(), address, project->GetDevice());
    CString label;
    label.Format("%s [%s]", node->GetName(), address.GetString());
    items.ids.push_back(static_cast<DWORD>(node->Info().nodeId));
    items.names.emplace_back(node->GetName());
    items.labels.push_back(label);
  }
  return items;
}

CString tagDataSavingItemLabels::LabelOf(DWORD id) const {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return labels[i];
  }
  return CString();
}

int tagDataSavingItemLabels::FirstWithLabel(const CString& label) const {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == label) return static_cast<int>(i);
  }
  return -1;
}

int tagDataSavingItemLabels::LastWithLabel(const CString& label) const {
  // The index drops before the body runs: three labels are visited as 2, 1, 0, and an empty list
  // never enters the loop. The result differs from FirstWithLabel only when a label occurs more
  // than once.
  for (std::size_t i = labels.size(); i-- > 0;) {
    if (labels[i] == label) return static_cast<int>(i);
  }
  return -1;
}
