// The archive's bridge is one per process and is never destroyed, so its threads are still running when a
// test program that opened the archive ends. In these programs that is how the bridge is meant to end, and
// the thread sanitizer is told so: the bridge's threads alive at exit are not reported as leaked, and the
// race that exit brings with them (libcrypto's clean-up under the upload thread) is suppressed by the file
// next to this one. Leaving libcrypto's clean-up out (OPENSSL_INIT_NO_ATEXIT) instead turns the live
// threads' libcrypto state into leaks and crashes the address sanitizer's leak check.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options()
{
    return "report_thread_leaks=0 suppressions=" ARCHIVE_TSAN_SUPPRESSIONS;
}
#endif
