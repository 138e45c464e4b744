/*
 * Turns the system's error numbers into causes and the causes into messages for the user.
 * OsErrorToException folds related numbers into one cause, GetPromptId folds the causes further
 * into a few prompts, and GetErrorMessage fills the file name into the prompt. The throwing
 * functions raise a pointer to a new object, so a handler has to catch a pointer as well.
 */
#include "platform/framework/FileException.h"

#include "platform/framework/FrameworkIds.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/win/LastError.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "") {}

int CFileException::OsErrorToException(LONG osError) {
  switch (static_cast<DWORD>(osError)) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    // A number without a cause of its own still reaches the handler in m_lOsError when it comes
    // through ThrowOsError.
    default: return genericException;
  }
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName) {
  throw new CFileException(OsErrorToException(osError), osError, fileName);
}

UINT CFileException::GetPromptId() const {
  switch (m_cause) {
    case fileNotFound:
    case badPath: return AFX_IDP_FILE_NOT_FOUND;
    case accessDenied:
    case sharingViolation:
    case lockViolation: return AFX_IDP_FILE_ACCESS_DENIED;
    case diskFull: return AFX_IDP_FILE_DISK_FULL;
    case endOfFile:
    case invalidFile: return AFX_IDP_FILE_BAD_FORMAT;
    // 0 stands for "no prompt", for example for tooManyOpenFiles or genericException;
    // GetErrorMessage then leaves the text to the base class.
    default: return 0;
  }
}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT size, UINT*) const {
  const UINT prompt = GetPromptId();
  if (prompt == 0) return CException::GetErrorMessage(buffer, size);
  CString message;
  AfxFormatString1(message, prompt, m_strFileName);
  return CopyMessage(message, buffer, size);
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}
