// A shared library for the dynamic library tests.
extern "C" __attribute__((visibility("default"))) int BasisTestLibrary_Answer()
{
    return 42;
}
