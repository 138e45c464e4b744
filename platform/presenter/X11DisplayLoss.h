// The X server going away (the session's logout, the server ended) is the session's end: the
// program answers it as it answers SIGTERM, rather than Xlib ending it on the spot.
#pragma once

namespace platform::presenter {

// Installs the answer; the calling thread is the one whose loops answer the session's end.
void WatchDisplayLoss();

}  // namespace platform::presenter
