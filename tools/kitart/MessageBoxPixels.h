// The message box's pictures as the program keeps them: drawn here, packed as 5-6-5 pixels
// with red in the high bits and written out as a C++ source of the kit.
#pragma once

#include <string>

// The whole text of foundation/gui/MessageBoxPictures.cpp.
std::string MessageBoxPicturesSource();
