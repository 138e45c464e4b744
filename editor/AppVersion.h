// The program's version text, which the download dialogs append to their captions.
#pragma once

#include "platform/win/String.h"

CString GetAppVersionText();
