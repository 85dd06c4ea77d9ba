// The archive's bridge is one per process and is never destroyed, so its threads are still running when a
// test program that opened the archive ends. The thread sanitizer would report them as leaked; in these
// programs that is how the bridge is meant to end.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options()
{
    return "report_thread_leaks=0";
}
#endif
