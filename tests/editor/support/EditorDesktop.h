// The real `tavolex` on a desktop as a person's is: an X server of the test's own with a window
// manager (openbox) on it. For a suite whose tests are plain tests spread over several files:
// the display fixture's set-up and tear-down, made by the test itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/support/EditorOnDisplay.h"

namespace editor_test {

class CEditorDesktop : public EditorDisplay {
 public:
  CEditorDesktop() = default;
  ~CEditorDesktop() override { TearDown(); }

  // The display, the editor's copy and the window manager; false when the test was skipped
  // (a program missing) or failed on the way, the reason being the test's.
  bool Start() {
    SetUp();
    if (IsSkipped() || HasFatalFailure()) return false;
    StartWindowManager();
    return !IsSkipped() && !HasFatalFailure();
  }

  const std::string& Program() const { return m_program; }
  std::string Folder() const { return m_folder.Path(); }
  std::string In(const std::string& name) const { return m_folder / name; }
  std::string Failed(const CRunningEditor& editor, const std::string& step) { return SeenAtFailure(editor, step); }
  void Language(int chinese) { UseLanguage(chinese); }

 private:
  void TestBody() override {}
};

}  // namespace editor_test
