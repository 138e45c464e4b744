// How the process's heap treats freed memory.
#pragma once

namespace platform {

// Keeps freed memory, up to a bound, for the process's next allocations instead of handing it
// back to the system. A compile or a redraw makes and drops pictures of a page and more by the
// hundred; memory given back on each drop (large blocks, or the top of the heap) comes back
// one page fault at a time on the next. Called once at start-up by the application.
void KeepFreedMemory();

}  // namespace platform
