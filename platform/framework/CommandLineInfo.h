// What the command line asks the program to do: open a file, print it, start new, or
// nothing. Flags start with '-' (a leading '/' is a path here) and are matched without
// regard to case.
#pragma once

#include "platform/win/String.h"

class CCommandLineInfo {
 public:
  enum {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileDDE,
    AppRegister,
    AppUnregister,
    FileNothing = -1,
  };

  virtual ~CCommandLineInfo() = default;

  // One argument: `flag` when it began with '-' (which `param` no longer holds), `last`
  // for the final one.
  virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

 protected:
  void ParseParamFlag(LPCSTR flag);
  void ParseParamNotFlag(LPCSTR param);
  void ParseLast(BOOL last);
};
