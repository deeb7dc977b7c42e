// Linked into the programs that open windows, in the sanitizer build only. The GL driver is
// unloaded when the display closes, and what it still held then (in its own globals) would be
// reported as leaked, from an unknown module. Unloading nothing keeps those globals in view, so
// the leak check at exit sees what is really lost, and names the library that lost it.
extern "C" int dlclose(void*) { return 0; }
