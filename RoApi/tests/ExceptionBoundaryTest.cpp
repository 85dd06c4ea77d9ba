// Exceptions thrown inside the support library, or inside a library built like a plug-in, reach this
// program with their contents intact.
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

extern "C" void Thrower_ThrowLocated(int status, const char* function, const char* message);
extern "C" void Thrower_Test(int status);

TEST(RoExceptionBoundary, StatusTestThrowsFromInsideTheLibrary)
{
    try
    {
        Ro::Test(kERROR_TIMEOUT);
        // FAIL returns from the test and throws nothing, so the catch below sees only what the
        // library threw.
        FAIL() << "no exception";
    }
    catch (const Ro::Exception& exception)
    {
        EXPECT_EQ(exception.Status(), kERROR_TIMEOUT);
        EXPECT_STREQ(exception.Source(), "");
        // Built from a status alone, the exception has an empty source and the status's name as
        // its text.
        EXPECT_STREQ(exception.what(), "kERROR_TIMEOUT");
    }
}

TEST(RoExceptionBoundary, StatusTestThrowsThroughAPlugInLikeLibrary)
{
    try
    {
        Thrower_Test(kERROR_NETWORK);
        FAIL() << "no exception";
    }
    catch (const Ro::Exception& exception)
    {
        EXPECT_EQ(exception.Status(), kERROR_NETWORK);
        EXPECT_STREQ(exception.what(), "kERROR_NETWORK");
    }
}

TEST(RoExceptionBoundary, LocatedExceptionFromAPlugInLikeLibraryKeepsItsContents)
{
    try
    {
        Thrower_ThrowLocated(kERROR_FORMAT, "Plugin::VProcess", "C:/ViZovar/SurfaceData/%s.srf");
        FAIL() << "no exception";
    }
    catch (const std::exception& caught)
    {
        // Catching the standard base first and casting down checks that the type information of
        // Ro::Exception matches across the library boundary; a mismatch would give null here.
        const Ro::Exception* exception = dynamic_cast<const Ro::Exception*>(&caught);

        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->Status(), kERROR_FORMAT);
        EXPECT_STREQ(exception->Source(), "Plugin::VProcess");
        // The %s comes back untouched, so the message is kept as plain text and isn't used as a
        // format.
        EXPECT_STREQ(exception->what(), "C:/ViZovar/SurfaceData/%s.srf");
    }
}
