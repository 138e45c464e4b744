/*
 * Finds the text for an id, asking the program's string table first and then a built-in English
 * table, and fills one placeholder in such a text.
 */
#include "platform/framework/FrameworkTexts.h"

#include "platform/framework/FrameworkIds.h"
#include "platform/win/Resources.h"

namespace {

struct FrameworkText {
  UINT id;
  const char* english;
};

constexpr FrameworkText kTexts[] = {
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_ACCESS_DENIED, "Access to %1 was denied."},
    {AFX_IDP_FILE_NOT_FOUND, "%1 was not found."},
    {AFX_IDP_FILE_DISK_FULL, "There is not enough room on the disk to save %1."},
    {AFX_IDP_FILE_BAD_FORMAT, "%1 is damaged or not in the expected format."},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
};

}  // namespace

CString AfxLoadFrameworkText(UINT id) {
  char buffer[512] = {};
  // The buffer holds 511 characters and the terminator, so a longer resource string arrives cut
  // off.
  if (LoadStringA(nullptr, id, buffer, sizeof buffer) > 0) return CString(buffer);
  for (const FrameworkText& text : kTexts)
    if (text.id == id) return CString(text.english);
  // An id found in neither place gives an empty string and no error; kTexts has no entry for
  // AFX_IDS_APP_TITLE, for example.
  return CString();
}

void AfxFormatString1(CString& result, UINT id, LPCSTR argument) {
  result = AfxLoadFrameworkText(id);
  // A null argument just removes the placeholder.
  result.Replace("%1", argument ? argument : "");
}
