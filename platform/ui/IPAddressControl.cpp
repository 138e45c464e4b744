/*
 * Runs an address box as a parent window over four child edits. Typing in a child arrives as
 * EN_CHANGE in WM_COMMAND and goes to OnFieldChanged, which either accepts the text and tells the
 * parent or puts the last accepted text back. Text set by the program goes through SetField, which
 * raises a flag so that its own EN_CHANGE is ignored and the parent hears nothing. The address is
 * not stored: GetAddress builds it from the fields' text at each request.
 */
#include "platform/ui/IPAddressControl.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/ControlDrawing.h"
#include "platform/ui/ControlSupport.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowRecord.h"
#include "platform/gdi/GdiDraw.h"

namespace {

constexpr int kFieldCount = 4;
constexpr int kHighestField = 255;
constexpr int kMaxDigits = 3;

struct IPAddressState : platform::ui::CControlState {
  HWND fields[kFieldCount] = {};
  std::string accepted[kFieldCount];  // what each field held last, to put back when refused
  // True while SetField writes, because SetWindowText on an edit raises EN_CHANGE before it
  // returns.
  bool restoring = false;
};

IPAddressState& AddressState(HWND hwnd) { return platform::ui::StateOf<IPAddressState>(hwnd); }

std::string FieldText(HWND field) {
  char text[16] = {};
  GetWindowTextA(field, text, sizeof text);
  return text;
}

// The fields share the width; the dots sit in the gaps between them.
RECT FieldPlace(const RECT& client, int index) {
  // One pixel on each side is left for the frame. For a client 162 wide, width is 160, step 40 and
  // gap 8, so the first field spans 2 to 33 and the second starts at 42.
  const int width = client.right - client.left - 2;
  const int step = width / kFieldCount;
  const int gap = step / 5;
  const int left = client.left + 1 + index * step;
  return RECT{left + 1, client.top + 2, left + step - gap, client.bottom - 2};
}

void Layout(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  IPAddressState& state = AddressState(hwnd);
  for (int i = 0; i < kFieldCount; ++i) {
    const RECT place = FieldPlace(client, i);
    MoveWindow(state.fields[i], place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  }
}

LRESULT Create(HWND hwnd) {
  IPAddressState& state = AddressState(hwnd);
  for (int i = 0; i < kFieldCount; ++i) {
    // The 10 by 10 size is provisional, as Layout places the fields once all exist. The id travels
    // in the menu argument and comes back in WM_COMMAND.
    state.fields[i] = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_NUMBER, 0, 0,
                                      10, 10, hwnd, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(
                                                        platform::ui::kIPAddressFieldIds[i])),
                                      nullptr, nullptr);
    // Returning -1 from WM_CREATE makes the creation of the whole control fail.
    if (state.fields[i] == nullptr) return -1;
    SendMessageA(state.fields[i], EM_LIMITTEXT, kMaxDigits, 0);
  }
  Layout(hwnd);
  return 0;
}

// The text may be a reference to accepted[index] itself, as when a refused number is undone; the
// closing assignment then changes nothing.
void SetField(IPAddressState& state, int index, const std::string& text) {
  state.restoring = true;
  SetWindowTextA(state.fields[index], text.c_str());
  state.restoring = false;
  state.accepted[index] = text;
}

// A field's new text: a number above 255 is refused; three digits move on to the next field.
void OnFieldChanged(HWND hwnd, int index) {
  IPAddressState& state = AddressState(hwnd);
  if (state.restoring) return;
  const std::string text = FieldText(state.fields[index]);
  // An empty field is accepted as blank. If a field holds 25 and a 6 is typed after it, 256 is
  // refused and 25 returns.
  if (!text.empty() && std::atoi(text.c_str()) > kHighestField) {
    SetField(state, index, state.accepted[index]);
    // Replacing the text moves the caret to the start, so it is put back behind the last digit.
    SendMessageA(state.fields[index], EM_SETSEL, state.accepted[index].size(), state.accepted[index].size());
    return;
  }
  state.accepted[index] = text;
  platform::ui::NotifyParent(hwnd, EN_CHANGE);
  // The focus test keeps a change made from elsewhere from pulling the focus along. The last field
  // has no successor and keeps it.
  if (text.size() >= static_cast<std::size_t>(kMaxDigits) && index + 1 < kFieldCount &&
      GetFocus() == state.fields[index]) {
    SetFocus(state.fields[index + 1]);
    SendMessageA(state.fields[index + 1], EM_SETSEL, 0, -1);
  }
}

LRESULT GetAddress(HWND hwnd, LPARAM out) {
  IPAddressState& state = AddressState(hwnd);
  DWORD address = 0;
  LRESULT filled = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    const std::string text = FieldText(state.fields[i]);
    if (!text.empty()) ++filled;
    // Each field pushes the earlier ones up a byte: 192, 168, 0, 1 gives 0xC0A80001. A blank field
    // adds 0 to the address but is not counted as filled.
    address = address << 8 | static_cast<DWORD>(std::atoi(text.c_str()) & 0xFF);
  }
  if (auto* target = reinterpret_cast<DWORD*>(out)) *target = address;
  return filled;
}

void SetAddress(HWND hwnd, DWORD address) {
  IPAddressState& state = AddressState(hwnd);
  // Shifts run 24, 16, 8, 0, so the highest byte lands in the first field. A zero byte is shown as
  // "0", not as a blank.
  for (int i = 0; i < kFieldCount; ++i) SetField(state, i, std::to_string((address >> (24 - 8 * i)) & 0xFF));
}

LRESULT Paint(HWND hwnd) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(hwnd, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(hwnd, &client);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  platform::ui::FillSolid(dc, client, enabled ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
  platform::ui::FrameSolid(dc, client, platform::ui::kControlBorder);
  // A dot in each gap, on the text's baseline.
  for (int i = 0; i + 1 < kFieldCount; ++i) {
    const RECT field = FieldPlace(client, i);
    const RECT next = FieldPlace(client, i + 1);
    // With the fields above, the first dot is centred on (33 + 42) / 2 = 37.
    const int x = (field.right + next.left) / 2;
    const int y = field.bottom - (field.bottom - field.top) / 3;
    platform::ui::FillSolid(dc, RECT{x - 1, y - 1, x + 1, y + 1}, RGB(0, 0, 0));
  }
  EndPaint(hwnd, &paint);
  return 0;
}

}  // namespace

LRESULT IPAddressWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return Create(hwnd);
    case WM_SIZE: Layout(hwnd); return 0;
    case WM_PAINT: return Paint(hwnd);
    // Paint fills the whole client area itself, so a separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      for (HWND field : AddressState(hwnd).fields) SendMessageA(field, WM_SETFONT, wParam, lParam);
      return 0;
    case WM_ENABLE:
      for (HWND field : AddressState(hwnd).fields) EnableWindow(field, wParam != 0);
      // The background colour depends on the enabled state, so the control's own area must be
      // repainted too.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS: SetFocus(AddressState(hwnd).fields[0]); return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The field ids run from 1 to 4 and the array from 0, hence id - 1.
      if (HIWORD(wParam) == EN_CHANGE && id >= 1 && id <= kFieldCount) OnFieldChanged(hwnd, id - 1);
      return 0;
    }
    case IPM_CLEARADDRESS:
      for (int i = 0; i < kFieldCount; ++i) SetField(AddressState(hwnd), i, "");
      return 0;
    case IPM_SETADDRESS: SetAddress(hwnd, static_cast<DWORD>(lParam)); return 1;
    case IPM_GETADDRESS: return GetAddress(hwnd, lParam);
    case IPM_SETFOCUS: {
      const int index = static_cast<int>(wParam) < kFieldCount ? static_cast<int>(wParam) : 0;
      SetFocus(AddressState(hwnd).fields[index]);
      SendMessageA(AddressState(hwnd).fields[index], EM_SETSEL, 0, -1);
      return 0;
    }
    case IPM_ISBLANK: return GetAddress(hwnd, 0) == 0 ? TRUE : FALSE;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
