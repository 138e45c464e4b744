// What the dialog pictures share: the open project while a dialog is drawn (an 800 x 480
// panel with a PLC on each of its three ports and a page register set) and the picture of a
// modal dialog as it first shows.
#pragma once

#include <string>

#include "project/Project.h"

class CDialog;

class CShownProject {
 public:
  static constexpr int kPanelType = 2020;
  // The model of the longest name (a 600 x 1024 panel), for the pictures of the longest values.
  static constexpr int kLongestNamedPanelType = 2121;
  static constexpr int kFastestBaudRate = 115200;

  explicit CShownProject(int panelType = kPanelType);
  ~CShownProject();
  CShownProject(const CShownProject&) = delete;
  CShownProject& operator=(const CShownProject&) = delete;

  CProject& Get() { return m_project; }

 private:
  CProject m_project;
};

// Runs the dialog until it shows, writes its picture and cancels it.
bool RenderModal(CDialog& dialog, const std::string& png);
