// The framework's newer dialog class, which the system's dialogs derive from; it behaves
// as CDialog.
#pragma once

#include "platform/ui/Dialog.h"

class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)

 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  explicit CDialogEx(LPCSTR templateName, CWnd* parent = nullptr) : CDialog(templateName, parent) {}
};
