// A project for the web export's tests: a 2020-generation panel with a Mitsubishi PLC on its
// first port, one page to place controls on, the client working on it and its parameter
// nodes.
#pragma once

#include <gtest/gtest.h>

#include "cloud/CloudAccessManage.h"
#include "cloud/CommNode.h"
#include "devices/DeviceBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/Project.h"
#include "project/ScreenBase.h"

namespace cloud_test {

constexpr int kFX2N = 2001;

// `Client` is the cloud client the test exports with.
template <typename Client = CCloudAccessManage>
class CWebProjectTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_project.ReplaceDevice(2020));
    m_project.AttachDevice();
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    theApp.SetCurrentProject(&m_project);
    m_screen = m_project.AddScreen();
    ASSERT_NE(m_screen, nullptr);
    m_client.SetExportProject(&m_project);
    m_client.SetParameterList(&m_nodes);
  }
  void TearDown() override {
    theApp.SetCurrentProject(nullptr);
    m_nodes.DeleteAll();
  }
  // A control of the type on the page (or the given screen), on port 0, station 1.
  CControlBase* Add(int type, CScreenBase* screen = nullptr) {
    if (screen == nullptr) screen = m_screen;
    CControlBase* control = CreateControl(type, screen, 1, 0);
    if (control == nullptr) return nullptr;
    screen->AddControl(control, ++m_lastId);
    control->SetID(m_lastId);
    control->SetCOMPort(0);
    control->SetPLCStation(1);
    return control;
  }
  void AddNode(const COMM_NODE& node) { ASSERT_NE(m_nodes.AddTail(new COMM_NODE(node)), nullptr); }

  device_test::CDeviceTestEnvironment m_environment;
  CProject m_project;
  CScreenBase* m_screen = nullptr;
  int m_lastId = 0;
  CCommNodeList m_nodes;
  Client m_client;
};

}  // namespace cloud_test
