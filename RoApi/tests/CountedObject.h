// A platform class whose releases are counted, registered in a test assembly, for checking how a holder
// shares, disposes and destroys objects.
#ifndef RO_API_TESTS_COUNTED_OBJECT_H
#define RO_API_TESTS_COUNTED_OBJECT_H

#include <Basis/Basis.h>

struct CountedStats
{
    int releases = 0;     // VRelease calls: the object ended
    int disposals = 0;    // VDisposeItems calls: it ended through dispose
    kStatus releaseStatus = kOK; // what VRelease returns (the memory is freed either way)
};

// Builds the test assembly with the class; releases it on destruction.
class CountedClass
{
public:
    CountedClass();
    ~CountedClass();

    CountedClass(const CountedClass&) = delete;
    CountedClass& operator=(const CountedClass&) = delete;

    // A new object with one reference, from the application allocator.
    kObject New() const;
    static k32s RefCount(kObject object);
    static CountedStats& Stats();

private:
    kAssembly assembly = kNULL;
};

#endif
