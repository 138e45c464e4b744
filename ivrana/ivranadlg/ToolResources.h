// Where the tool's dialogs find their templates. The tool itself finds them among its own
// resources. A program that carries the tool's dialogs beside resources of its own with the
// same numbers (the developers' tool, which carries the editor's about box as 100) hands over
// the tool's compiled resources first, and the dialogs take their templates from there.
#pragma once

#include <cstddef>

#include "platform/ui/DialogTemplate.h"
#include "platform/win/WinTypes.h"

namespace ivrana {

// The bytes must stay valid until exit (a resource of the program); false when they are no
// resource image.
bool UseToolResources(const BYTE* image, std::size_t size);
// The dialog template of that number among the handed resources; null when none were handed
// or they lack it.
LPCDLGTEMPLATE ToolDialogTemplate(UINT id);

}  // namespace ivrana
