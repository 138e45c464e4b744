// The firmware tool's program: it shows its one dialog and ends when the dialog closes. It
// reads no command line.
#pragma once

#include "platform/framework/WinApp.h"

namespace ivrana {

class CIvranaApp : public CWinApp {
 public:
  CIvranaApp();
  BOOL InitInstance() override;
};

}  // namespace ivrana
