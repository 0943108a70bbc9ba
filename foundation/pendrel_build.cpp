// Build identity of the foundation library.
extern "C" const char* pendrel_build_id() { return "pendrel " __DATE__; }
