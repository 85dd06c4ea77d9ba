// The archive's bridge is one per process and is never destroyed, so its command and sensor threads are
// still running when a test program that opened the archive ends. In these programs that is how the
// bridge is meant to end, and the thread sanitizer is told not to report those threads as leaked. (The
// upload thread, the one that uses libcrypto, is stopped at exit by the upload service itself, before
// libcrypto cleans up.)
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options()
{
    return "report_thread_leaks=0";
}
#endif
