// The project-wide check before a compile and the station query of the packaged runtime.
#include "datafeatures/AlarmDataMG.h"
#include "datafeatures/CustomPrintMG.h"
#include "datafeatures/DataLinkMG.h"
#include "datafeatures/FormulaDataMG.h"
#include "datafeatures/HistoryDataMG.h"
#include "datafeatures/HistoryTitleExtraMG.h"
#include "devices/DeviceBase.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

// Every check runs, also after a failure, so that the list shows all findings at once.
int CProject::CheckAll(CCompileError* errors) {
  if (!m_pScreens) return 0;
  ClearErrorFocus();
  int valid = 1;
  if (m_pDevice && !m_pDevice->ValidateSystemRegisters(errors)) valid = 0;
  if (!m_pAlarms->Check(this, errors)) valid = 0;
  if (!m_pHistory->Check(this, errors)) valid = 0;
  if (!m_pHistoryTitles->Check(errors)) valid = 0;
  if (!m_pRecipes->Check(this, errors)) valid = 0;
  if (!m_pCustomPrint->Check(errors)) valid = 0;
  if (!m_pDataLinks->Check(errors)) valid = 0;
  if (!m_pScreens->ValidateAll(errors)) valid = 0;
  return valid;
}

int CProject::UsesSeveralStations() {
  int seen = -1;
  for (int i = 0; i < GetScreenCount(); ++i) {
    int station = -1;
    if (m_pScreens->GetScreenAt(i)->UsesSeveralStations(station)) return 1;
    if (station == -1) continue;
    if (seen != -1 && station != seen) return 1;
    seen = station;
  }
  if (m_pAlarms->HasOtherStation(&seen)) return 1;
  return m_pHistory->HasOtherStation(&seen);
}
