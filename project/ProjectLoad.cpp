/*
 * Sets up the global state before Load runs, and on a result of zero or less restores only the
 * current project, not the version.
 */
#include "project/ProjectLoad.h"

#include "datafeatures/GlobalAttributes.h"
#include "editor/TavolexAppState.h"
#include "project/Project.h"

int LoadProjectBytes(CProject& project, const BYTE* data, UINT length) {
  CGlobalAttributes::GetInstance().SetProjectVersion(-1.0);
  CProject* previous = theApp.GetCurrentProject();
  theApp.SetCurrentProject(&project);
  project.SetJustLoaded(1);
  const int used = project.Load(data, length);
  if (used > 0) return used;
  theApp.SetCurrentProject(previous);
  return 0;
}
