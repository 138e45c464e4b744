/*
 * Loads a project and prints the rows that CDlgAllCommDataLists collects for its communication
 * address list, after a line with their count. No dialog is opened.
 */
#include "tools/tvx/CommListTool.h"

#include <cstdio>
#include <vector>

#include "comm/DlgAllCommDataLists.h"
#include "editor/TavolexAppState.h"
#include "project/Project.h"
#include "tools/tvx/ProjectFileTool.h"
#include "tools/tvx/TerminalText.h"

int RunCommList(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: tvx comm-list IN.RVLM\n");
    return 2;
  }
  Prepare();
  CProject project;
  Bytes bytes;
  if (!Load(argv[0], project, bytes)) return 1;
  std::vector<tagCommListRow> rows;
  CDlgAllCommDataLists::CollectRows(project, rows);
  std::printf("rows: %zu\n", rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    PrintText("%zu | %s | %s | %s | %s\n", i + 1, rows[i].where.GetString(), rows[i].name.GetString(),
              rows[i].address.GetString(), rows[i].dataType.GetString());
  // Drops the application's pointer to the current project before the local `project` is
  // destroyed.
  theApp.SetCurrentProject(nullptr);
  return 0;
}
