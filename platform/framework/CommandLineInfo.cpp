/*
 * Sorts arguments, given one at a time and in order, into a shell command, a file name and printer
 * details.
 */
#include "platform/framework/CommandLineInfo.h"

#include <strings.h>

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
  if (flag)
    ParseParamFlag(param);
  else
    ParseParamNotFlag(param);
  ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(LPCSTR flag) {
  // A later command flag replaces an earlier one, and an unknown flag changes nothing.
  if (::strcasecmp(flag, "pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (::strcasecmp(flag, "p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (::strcasecmp(flag, "dde") == 0) {
    m_nShellCommand = FileDDE;
  } else if (::strcasecmp(flag, "register") == 0 || ::strcasecmp(flag, "regserver") == 0) {
    m_nShellCommand = AppRegister;
  } else if (::strcasecmp(flag, "unregister") == 0 || ::strcasecmp(flag, "unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (::strcasecmp(flag, "embedding") == 0) {
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (::strcasecmp(flag, "automation") == 0) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

// The first plain argument is the file; print-to takes printer, driver and port after it.
void CCommandLineInfo::ParseParamNotFlag(LPCSTR param) {
  // "-pt a.txt P D L" fills file, printer, driver and port in turn; further arguments are dropped.
  // In "a.txt P -pt" the P is dropped too, as the command is not yet FilePrintTo when it arrives.
  if (m_strFileName.IsEmpty())
    m_strFileName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
    m_strPrinterName = param;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
    m_strDriverName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
    m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last) {
  // Only a command still at FileNew becomes FileOpen, so "a.txt -p" stays FilePrint.
  if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  if (last) m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
