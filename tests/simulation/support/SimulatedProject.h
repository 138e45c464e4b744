// A project for the simulation's tests: an FX2N PLC on port 0, three pages, and controls
// placed where a test touches them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "devices/DeviceBase.h"
#include "devices/plc/PLCCollection.h"
#include "devices/plc/PLCMitsubishiBase.h"
#include "devices/support/DeviceTestEnvironment.h"
#include "editor/TavolexApp.h"
#include "project/AttributeBase.h"
#include "project/ControlBase.h"
#include "project/ControlFactory.h"
#include "project/DataAttributes.h"
#include "project/Project.h"
#include "project/ScreenBase.h"
#include "project/ScreensList.h"

namespace sim_test {

constexpr int kFX2N = 2001;

// Sets the first of the named data attributes the control has.
inline void SetData(CControlBase& control, std::initializer_list<LPCSTR> names, double value) {
  // The order of the names is the order of preference. A name the control lacks is skipped, and a
  // control with none of them fails the test without stopping it.
  for (LPCSTR name : names) {
    if (CAttributeBase* attribute = control.GetDataAttributes()->FindAttribute(name)) {
      if (attribute->GetType() == CAttributeBase::kTypeDouble) {
        attribute->SetDouble(value);
      } else {
        // An attribute that is not a double gets the value cut toward zero: 2.9 is stored as 2.
        attribute->SetInt(static_cast<INT>(value));
      }
      return;
    }
  }
  ADD_FAILURE() << "no attribute " << *names.begin();
}

// m_environment is declared before m_project so that it is built first and torn down after the
// project. Copying is off because theApp holds the address of m_project.
class CSimulatedProject {
 public:
  CSimulatedProject() {
    EXPECT_TRUE(m_project.ReplaceDevice(2020));
    m_project.AttachDevice();
    // Port 0 must carry the PLC, as Add, Register and Coil all work on that port.
    m_project.GetDevice()->SetPLC(0, CPLCCollection::GetInstance().CreatePLC(kFX2N));
    theApp.SetCurrentProject(&m_project);
    // A new project may already hold its first page.
    CScreensList* screens = m_project.GetScreensList();
    while (screens->GetScreenCount() < 3) m_project.AddScreen();
    for (int i = 0; i < 3; ++i) m_pages.push_back(screens->GetScreenAt(i));
  }
  // This body runs before the members are destroyed, so theApp lets go of the project while it
  // still exists.
  ~CSimulatedProject() { theApp.SetCurrentProject(nullptr); }
  CSimulatedProject(const CSimulatedProject&) = delete;
  CSimulatedProject& operator=(const CSimulatedProject&) = delete;

  CProject& Project() { return m_project; }
  // Takes 0 to 2, the pages the constructor gathered.
  CScreenBase* Page(int index) { return m_pages[static_cast<std::size_t>(index)]; }

  // Ids come from one counter for all pages: the first control gets 1, the next 2, whichever page
  // holds it. When the factory makes no control the result is null and no id is used up.
  CControlBase* Add(int page, int type, int x, int y) {
    CControlBase* control = CreateControl(type, Page(page), 1, 0);
    if (control == nullptr) return nullptr;
    Page(page)->AddControl(control, ++m_nextId);
    control->SetID(m_nextId);
    control->SetCOMPort(0);
    control->SetPLCStation(1);
    control->SetX(x);
    control->SetY(y);
    control->SetWidth(100);
    control->SetHeight(40);
    return control;
  }
  CControlBase* AddRegisterControl(int page, int type, int x, int y, int address) {
    CControlBase* control = Add(page, type, x, y);
    control->SetRegisterType(CPLCMitsubishiBase::kRegisterD);
    control->SetRegisterAddr(address);
    return control;
  }
  int Register(int index) const {
    return m_project.GetDevice()->GetRegisterDeviceAddress(0, CPLCMitsubishiBase::kRegisterD, index);
  }
  int Coil(int type, int index) const { return m_project.GetDevice()->GetCoilDeviceAddress(0, type, index, 1); }

 private:
  device_test::CDeviceTestEnvironment m_environment;
  CProject m_project;
  std::vector<CScreenBase*> m_pages;
  int m_nextId = 0;
};

}  // namespace sim_test
