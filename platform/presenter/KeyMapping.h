// The display's keys as the layer's virtual-key codes.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "platform/win/WinTypes.h"

namespace platform::presenter {

// The virtual-key code of a key (letters and digits by the layout's symbol, else by the
// key's place on the keyboard), or 0 for a key the layer has no code for.
UINT VirtualKeyOf(const SDL_Keysym& key);

}  // namespace platform::presenter
