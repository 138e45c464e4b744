// Leak reports to leave out, read by LeakSanitizer at exit: leaks inside third-party libraries
// that the system cannot free. fontconfig keeps the configuration that the font renderer's
// start-up thread may load before the layer's own replaces it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
