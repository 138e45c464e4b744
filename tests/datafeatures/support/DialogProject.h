// The open project a data dialog test drives its dialog over: an 800 x 480 panel (or a model
// with its PLC built in) with an FX2N on every port (coils X and Y numbered in octal, M in
// decimal) and one screen, the UI language chosen, and the dialog driver on the modal hook.
#pragma once

#include <gtest/gtest.h>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "devices/support/DialogChildren.h"
#include "devices/support/DialogDriver.h"
#include "editor/TavolexAppState.h"
#include "project/Project.h"

namespace data_test {

constexpr int kPanel = 2020;
constexpr int kAllInOnePanel = 2110;
constexpr int kFX2NPlc = 2001;
constexpr int kFX2NCoilX = 0;
constexpr int kFX2NCoilM = 5;

class CDialogProject {
 public:
  explicit CDialogProject(int chinese = 0, int panel = kPanel) : m_environment(chinese) {
    EXPECT_EQ(m_project.ReplaceDevice(panel), 1);
    for (int port = 0; port < 3; ++port) m_project.GetDevice()->SetPLC(port, CPLCCollection::GetInstance().CreatePLC(kFX2NPlc));
    m_project.AttachDevice();
    m_project.SetActiveScreen(m_project.AddScreen());
    theApp.SetCurrentProject(&m_project);
  }
  ~CDialogProject() { theApp.SetCurrentProject(nullptr); }
  CDialogProject(const CDialogProject&) = delete;
  CDialogProject& operator=(const CDialogProject&) = delete;

  CProject& Project() { return m_project; }
  dialog_test::CDialogDriver& Driver() { return m_driver; }

 private:
  device_test::CDeviceTestEnvironment m_environment;
  dialog_test::CDialogDriver m_driver;
  CProject m_project;
};

}  // namespace data_test
