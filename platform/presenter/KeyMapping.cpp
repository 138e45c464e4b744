/*
 * Turns one SDL key into one virtual-key code through a chain of tests where the first match wins.
 * Keypad digits and the keypad decimal go by place, then letters and digits by the layout's
 * symbol, then a table of named symbols, and last the key's place. The order matters: testing
 * place earlier would override the layout for letters. Nothing is stored between calls.
 */
#include "platform/presenter/KeyMapping.h"

#include "platform/ui/Input.h"

namespace platform::presenter {

namespace {

struct KeyPair {
  SDL_Keycode key;
  UINT virtualKey;
};

// Searched from the top by symbol. Both Enter keys give VK_RETURN, so the code alone does not tell
// them apart. Function keys are absent because the fallback by place finds them.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_RETURN, VK_RETURN},       {SDLK_KP_ENTER, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},      {SDLK_TAB, VK_TAB},             {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},        {SDLK_PAGEDOWN, VK_NEXT},       {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},           {SDLK_LEFT, VK_LEFT},           {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},         {SDLK_DOWN, VK_DOWN},           {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},       {SDLK_LSHIFT, VK_LSHIFT},       {SDLK_RSHIFT, VK_RSHIFT},
    {SDLK_LCTRL, VK_LCONTROL},      {SDLK_RCTRL, VK_RCONTROL},      {SDLK_LALT, VK_LMENU},
    {SDLK_RALT, VK_RMENU},          {SDLK_CAPSLOCK, VK_CAPITAL},    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},   {SDLK_PAUSE, VK_PAUSE},         {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},         {SDLK_KP_MINUS, VK_SUBTRACT},   {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},    {SDLK_SEMICOLON, VK_OEM_1},     {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},     {SDLK_MINUS, VK_OEM_MINUS},     {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},         {SDLK_BACKQUOTE, VK_OEM_3},     {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},     {SDLK_RIGHTBRACKET, VK_OEM_6},  {SDLK_QUOTE, VK_OEM_7},
};

UINT KeyByPlace(SDL_Scancode place) {
  if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return 'A' + (place - SDL_SCANCODE_A);
  if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return '1' + (place - SDL_SCANCODE_1);
  // SDL numbers the place of 0 after that of 9, on the main row and the keypad alike, so zero
  // needs its own test.
  if (place == SDL_SCANCODE_0) return '0';
  if (place >= SDL_SCANCODE_F1 && place <= SDL_SCANCODE_F12) return VK_F1 + (place - SDL_SCANCODE_F1);
  // The offset counts from the keypad's 1, hence the added one: keypad 3 gives VK_NUMPAD0 + 1 + 2.
  if (place >= SDL_SCANCODE_KP_1 && place <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (place - SDL_SCANCODE_KP_1);
  if (place == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
  return 0;
}

}  // namespace

UINT VirtualKeyOf(const SDL_Keysym& key) {
  // The keypad's digits are the numpad keys whatever symbol Num Lock gives them.
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_0) {
    const UINT digit = KeyByPlace(key.scancode);
    if (digit) return digit;
  }
  // So is the keypad's decimal key, which types the layout's decimal sign (a comma on a
  // German keyboard): a number field takes what it types as the decimal point.
  if (key.scancode == SDL_SCANCODE_KP_PERIOD || key.scancode == SDL_SCANCODE_KP_COMMA) return VK_DECIMAL;
  // Virtual-key codes of letters are the capitals, while SDL's symbols are lower case: 'c' gives
  // 'A' + 2, which is 'C'.
  if (key.sym >= 'a' && key.sym <= 'z') return static_cast<UINT>('A' + (key.sym - 'a'));
  if (key.sym >= '0' && key.sym <= '9') return static_cast<UINT>(key.sym);
  for (const KeyPair& pair : kNamedKeys)
    if (pair.key == key.sym) return pair.virtualKey;
  // Reached when the symbol is unknown above: on a French layout the key in the place of 1 has the
  // symbol '&' and still gives '1'.
  return KeyByPlace(key.scancode);
}

}  // namespace platform::presenter
