// The leak checker of GCC 12's AddressSanitizer reads the dynamic TLS of the
// threads of a module loaded at run time (the plug-in) in a layout glibc 2.36
// no longer has, and its tracer dies on it at exit. Without TLS as a root it
// still checks every heap block: one held only there would be reported, none
// is missed.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
#endif
