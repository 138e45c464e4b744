// The root of the framework's exceptions. They are thrown as pointers, as the framework
// throws them; whoever catches one ends it with Delete().
#pragma once

#include "platform/ui/Object.h"
#include "platform/win/String.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  void Delete() { delete this; }
  // The words for the user; FALSE when there are none.
  virtual BOOL GetErrorMessage(LPSTR buffer, UINT size, UINT* helpContext = nullptr) const;
  // The prompt id a document shows for this failure, or 0 for its default prompt.
  virtual UINT GetPromptId() const { return 0; }

 protected:
  CException() = default;
  static BOOL CopyMessage(const CString& message, LPSTR buffer, UINT size);
};
