// The firmware tool's about box: what the tool is, its change history, and the switch that
// makes the tool keep a record of each download.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

namespace ivrana {

class CAboutDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 100;
  static constexpr int kNotesId = 1028;
  static constexpr int kRecorderId = 1038;

  explicit CAboutDlg(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* exchange) override;
  // The notes as the box shows them (in the ANSI code page).
  static CString Notes();

 protected:
  void OnRecorderClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_notes;
};

}  // namespace ivrana
