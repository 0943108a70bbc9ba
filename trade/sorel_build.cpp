// Build identity of the trade library.
extern "C" const char* sorel_build_id() { return "sorel"; }
