// A plain parent window that records what the property grid sends it, and typing as a
// person types: each character through the windows' pre-translation step, then to the
// focused child.
#pragma once

#include <string>
#include <vector>

#include "FillerTestSupport.h"
#include "platform/ui/Wnd.h"

namespace grid_test {

struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Sent&) const = default;
};

class CRecordingParent : public CWnd {
 public:
  BOOL Make(int width = 320, int height = 400);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The grid's messages received since the last call.
  std::vector<Sent> Take();

 private:
  std::vector<Sent> m_sent;
};

// Types `text` into `child` as keyboard characters; returns how many the filter let pass.
int Type(HWND child, const std::string& text);
std::string WindowText(HWND window);

// The grid's fixture: English UI, unscaled metrics, the kit started, a recording parent.
class GridTest : public filler_test::FillerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CRecordingParent m_page;
};

}  // namespace grid_test
