// The main frame's bars drawn on their own: the status bar, the page list and the zoom bar,
// in a main frame with a three-page project open.
#pragma once

#include <string>

bool RenderStatusBar(const std::string& png);
// With no panel attached: the channel shows "USB Disconnected".
bool RenderStatusBarDisconnected(const std::string& png);
// With no panel attached and the longest values, in a main frame `width` pixels wide.
bool RenderStatusBarAt(const std::string& png, int width);
template <int Width>
bool RenderStatusBarWide(const std::string& png) {
  return RenderStatusBarAt(png, Width);
}
bool RenderPageListBar(const std::string& png);
bool RenderZoomBar(const std::string& png);
