// A tiny loadable module for the library-loading tests: a short name, a name of exactly 31
// characters, and a longer name that starts with those 31.
extern "C" {
__attribute__((visibility("default"))) int short_fn() { return 1; }
__attribute__((visibility("default"))) int abcdefghijklmnopqrstuvwxyz01234() { return 2; }
__attribute__((visibility("default"))) int abcdefghijklmnopqrstuvwxyz01234_tail() { return 3; }
}
