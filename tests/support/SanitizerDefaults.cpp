// Linked into every test program of a sanitizer build: the rules and the suppression files of the
// third-party libraries they run with, whether ctest, its test discovery or a developer starts them.
// Options given in the environment still come on top.
#include <dlfcn.h>

#include <initializer_list>

extern "C" {

#if defined(VELMARA_ASAN)
const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1";
}
const char* __lsan_default_options() {
    return "suppressions=" VELMARA_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

#if defined(VELMARA_TSAN)
const char* __tsan_default_options() {
    return "suppressions=" VELMARA_SOURCE_DIR "/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1";
}
#endif

} // extern "C"

#if defined(VELMARA_ASAN)
namespace {

// EGL unloads Mesa's driver when the display is terminated, before the leak check at exit runs.
// Whatever the driver keeps for the life of the process would then show as a leak from "<unknown
// module>", which no suppression can name. Opening the driver once with RTLD_NODELETE keeps it
// mapped to the end, so its allocations are reported under its own name.
[[maybe_unused]] const bool driverKeptLoaded = [] {
    for (const char* path : {VELMARA_DRI_DIR "/swrast_dri.so", VELMARA_DRI_DIR "/libgallium_dri.so"}) {
        if (dlopen(path, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE) != nullptr) return true;
    }
    return false;
}();

} // namespace
#endif
