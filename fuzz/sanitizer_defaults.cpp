// Sanitizer settings built into every fuzz target, so that a run needs no
// environment of its own.

// Fontconfig keeps its configuration in blocks it no longer points to; that
// is the library's own, made once per process, and no fault of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// A report names the whole stack, also for undefined behaviour.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
