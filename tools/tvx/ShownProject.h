// The open project while a dialog is drawn: an 800 x 480 panel with an FX2N on every port,
// three screens and a page register set; and the drawing of a modal dialog as it opens.
#pragma once

#include <string>

#include "devices/CommAddressRecord.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "editor/TavolexAppState.h"
#include "project/Project.h"

class CDialog;

class CShownProject {
 public:
  static constexpr int kPanelType = 2020;
  static constexpr int kPLC = 2001;

  CShownProject() {
    m_project.ReplaceDevice(kPanelType);
    for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kPLC));
    m_project.AttachDevice();
    for (int page = 0; page < 3; ++page) m_project.AddScreen();
    if (tagCommAddressRecord* page = m_project.GetPortRecord(CDeviceBase::kPageControl)) {
      *page = {CDeviceBase::kPageControl, 0, 1, 0, 100, static_cast<WORD>(m_project.GetDevice()->GetProtocolId(0)), 0};
    }
    theApp.SetCurrentProject(&m_project);
  }
  ~CShownProject() { theApp.SetCurrentProject(nullptr); }
  CShownProject(const CShownProject&) = delete;
  CShownProject& operator=(const CShownProject&) = delete;

  CProject& Get() { return m_project; }

 private:
  CProject m_project;
};

// Draws the dialog once it is shown, then closes it.
bool RenderModal(CDialog& dialog, const std::string& png);
