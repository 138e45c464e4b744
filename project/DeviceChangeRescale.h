// After the project's panel model was replaced, a control takes the new screen's size: its
// place and size are rescaled from the model the device replaced, once.
#pragma once

class CControlBase;
class CProject;

void RescaleFromPreviousDevice(CControlBase& control, const CProject& project);
