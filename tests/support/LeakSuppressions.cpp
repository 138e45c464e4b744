// Leak reports to leave out, read by LeakSanitizer at exit: leaks inside third-party libraries
// that the system cannot free. fontconfig keeps the configuration that the font renderer's
// start-up thread may load before the layer's own replaces it; the session bus library keeps
// its connection data for the process's lifetime once the display layer has looked for an
// input method.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
