#include "platform/framework/ArchiveException.h"

#include "platform/framework/FrameworkIds.h"
#include "platform/framework/FrameworkTexts.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCSTR fileName)
    : m_cause(cause), m_strFileName(fileName ? fileName : "") {}

// Every archive failure the user can meet is a file that is damaged or of another kind;
// direction errors are the program's own and get the document's general prompt.
UINT CArchiveException::GetPromptId() const {
  switch (m_cause) {
    case endOfFile:
    case badIndex:
    case badClass:
    case badSchema: return AFX_IDP_FILE_BAD_FORMAT;
    default: return 0;
  }
}

BOOL CArchiveException::GetErrorMessage(LPSTR buffer, UINT size, UINT*) const {
  const UINT prompt = GetPromptId();
  if (prompt == 0) return CException::GetErrorMessage(buffer, size);
  CString message;
  AfxFormatString1(message, prompt, m_strFileName);
  return CopyMessage(message, buffer, size);
}

void AfxThrowArchiveException(int cause, LPCSTR fileName) { throw new CArchiveException(cause, fileName); }
