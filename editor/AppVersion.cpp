/*
 * Keeps the version text in one place for its callers.
 */
#include "editor/AppVersion.h"

CString GetAppVersionText() { return CString("V4.87"); }
