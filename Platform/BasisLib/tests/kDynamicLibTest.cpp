// Dynamic libraries: a library is loaded and its functions found; what is missing is not found.
#include <Basis/Basis.h>
#include <Basis/Utils/kDynamicLib.h>

#include <gtest/gtest.h>

// Loads the library named by TEST_LIBRARY, looks up functions by name and calls one through a cast
// to its real signature. Failed loads and lookups must report an error and leave a null result.
TEST(kDynamicLib, FindsAFunctionOfALoadedLibrary)
{
    kDynamicLib library = kNULL;
    kFunction function = kNULL;

    ASSERT_EQ(kDynamicLib_Construct(&library, TEST_LIBRARY, kNULL), kOK);
    ASSERT_EQ(kDynamicLib_FindFunction(library, "BasisTestLibrary_Answer", &function), kOK);
    EXPECT_EQ(((int (*)())function)(), 42);

    // The variable still holds the address found above, so this also proves that a failed lookup
    // overwrites it with null.
    EXPECT_EQ(kDynamicLib_FindFunction(library, "BasisTestLibrary_Question", &function), kERROR_NOT_FOUND);
    EXPECT_EQ(function, kNULL);
    EXPECT_EQ(kObject_Destroy(library), kOK);
}

TEST(kDynamicLib, MissingLibraryIsNotFound)
{
    kDynamicLib library = kNULL;

    EXPECT_EQ(kDynamicLib_Construct(&library, "/nonexistent/libRoSensorAppLib.so", kNULL), kERROR_NOT_FOUND);
    EXPECT_EQ(library, kNULL);
    EXPECT_EQ(kDynamicLib_Construct(&library, "", kNULL), kERROR_PARAMETER);
}
