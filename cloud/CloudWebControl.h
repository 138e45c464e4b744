// Which controls the web configuration service shows as live web objects. The export set
// gets a record of its own; the dynamic set keeps out of the page's background picture and
// brings its state pictures instead (without the picture panel when asked to exclude it).
#pragma once

class CControlBase;

int IsCloudWebControl(CControlBase* control, int dynamicOnly, int excludePicturePanel);
