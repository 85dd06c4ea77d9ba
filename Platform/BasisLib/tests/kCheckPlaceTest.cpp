// Where the header layer says a check or an accessor's cast failed: the header that holds it, named by
// its relative source path ("../../../Platform/Basis/Basis/Data/kArrayList" for kArrayList.h, ".x" for the
// internal header), and the line of that header that holds it.
#include <Basis/Basis.h>
#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kImage.h>
#include <Basis/Data/kMap.h>
#include <Basis/Data/kString.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace
{
// Common start of the expected paths; each case adds the rest, without the ".h" that SourceLine
// appends.
const std::string layer = "../../../Platform/Basis/Basis/";

// The text of the named line of the reported header, read from the source tree.
std::string SourceLine(const std::string& file, int line)
{
    // The prefix has nine characters, which substr(9) cuts off below to get a path under
    // RO_SOURCE_DIR. Problems come back as text: it contains none of the expected code, so the
    // comparison fails and the message shows the reason.
    if (file.rfind("../../../", 0) != 0)
        return "<not a relative path: " + file + ">";

    std::ifstream in(std::string(RO_SOURCE_DIR) + "/" + file.substr(9) + ".h");
    std::string text;
    // Lines are counted from 1, as __LINE__ counts them.
    for (int number = 1; std::getline(in, text); ++number)
    {
        if (number == line)
            return text;
    }
    return "<no line " + std::to_string(line) + " in " + file + ">";
}

// Thrown by ThrowPlace to carry the reported place out of the accessor to the test.
struct Place
{
    std::string file;
    int line;
};

// A failed accessor cast goes on with the handler's null result; the observer leaves the accessor before
// it reads through it.
void ThrowPlace(const kChar* file, k32s line)
{
    // The file may be null, and a std::string must not be built from a null pointer.
    throw Place{file ? file : "", line};
}

// Holds one small object of each kind. The sizes make 2 the first invalid index of the list, the
// array and the rows of the matrix and the image.
class kCheckPlace : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(k32s), 2, kNULL), kOK);
        // Counts the two items as present, so index 0 is valid for the item size cases and only
        // the size is wrong there.
        ASSERT_EQ(kArrayList_AddCount(list, 2), kOK);
        ASSERT_EQ(kArray1_Construct(&array1, kTypeOf(k16s), 2, kNULL), kOK);
        ASSERT_EQ(kArray2_Construct(&array2, kTypeOf(k16s), 2, 2, kNULL), kOK);
        ASSERT_EQ(kImage_Construct(&image, kTypeOf(k8u), 4, 2, kNULL), kOK);
        ASSERT_EQ(kMap_Construct(&map, kTypeOf(k32s), kTypeOf(k32s), 0, kNULL), kOK);
    }

    void TearDown() override
    {
        for (kObject object : {list, array1, array2, image, map})
            kObject_Destroy(object);
    }

    kArrayList list = kNULL;
    kArray1 array1 = kNULL;
    kArray2 array2 = kNULL;
    kImage image = kNULL;
    kMap map = kNULL;
};
} // namespace

TEST_F(kCheckPlace, AFailedCheckNamesTheHeaderAndTheLineThatHoldIt)
{
    // A hand-made object header whose type is k32s. That type does not derive from kObject, so the
    // check on the object's type has to fail.
    kObjectClass released = {xxk32s_type, kNULL, kNULL, 0, 1};
    k64s key = 0;
    // Each case breaks one condition only, so that exactly one failure is expected. The check text
    // must match the header's source, so changing such a condition in a header means changing it
    // here too.
    const struct
    {
        const char* what;
        std::function<void()> action;
        std::string file;
        const char* check; // text on the reported line
    } cases[] = {
        {"list index", [&] { kArrayList_At(list, 2); }, layer + "Data/kArrayList", "index < obj->count"},
        {"list item size", [&] { xkArrayList_AtT(list, 0, 2); }, layer + "Data/kArrayList.x",
         "xkType_IsPointerCompatible(obj->itemType, itemSize)"},
        {"list exact item size", [&] { xkArrayList_AsT(list, 0, 8); }, layer + "Data/kArrayList.x",
         "itemSize == obj->itemSize"},
        {"array index", [&] { kArray1_At(array1, 2); }, layer + "Data/kArray1", "index <"},
        {"array item size", [&] { xkArray1_DataT(array1, 4); }, layer + "Data/kArray1.x", "itemType, itemSize"},
        {"array row", [&] { kArray2_At(array2, 2, 0); }, layer + "Data/kArray2", "index0 < obj->length[0]"},
        {"image row", [&] { kImage_RowAt(image, 2); }, layer + "Data/kImage", "y <"},
        {"image pixel size", [&] { xkImage_DataT(image, 2); }, layer + "Data/kImage.x", "pixelType, pixelSize"},
        {"map key size", [&] { xkMap_HasT(map, &key, sizeof(key)); }, layer + "Data/kMap.x", "keyField.type, keySize"},
        {"type version", [] { kType_VersionAt(xxk32s_type, 0); }, layer + "kType", "index < obj->versionCount"},
        {"object table", [&] { xkObject_VTable(&released); }, layer + "kObject.x", "kObject_Is(object, xxkObject_type)"},
    };

    for (const auto& c : cases)
    {
        // A failed check is recorded and the accessor goes on, so the call returns normally. Its
        // result is not used.
        c.action();

        std::vector<RoTest::CheckFailure> failures = RoTest::TakeCheckFailures();
        // Fatal, because the lines below read the first element.
        ASSERT_EQ(failures.size(), 1u) << c.what;
        EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Assertion) << c.what;
        EXPECT_EQ(failures[0].file, c.file) << c.what;
        // The reported line must hold the check macro itself and, next, the condition of this
        // case. This way the test does not depend on line numbers.
        EXPECT_NE(SourceLine(failures[0].file, failures[0].line).find("xkCheckIn("), std::string::npos) << c.what;
        EXPECT_NE(SourceLine(failures[0].file, failures[0].line).find(c.check), std::string::npos)
            << c.what << ": " << SourceLine(failures[0].file, failures[0].line);
    }
}

TEST_F(kCheckPlace, AFailedAccessorCastNamesTheAccessorsHeaderAndLine)
{
    kObjectClass released = {xxk32s_type, kNULL, kNULL, 0, 1};
    // Each accessor gets a valid object of the wrong class, such as an array for a list count; the
    // last one gets the made-up header.
    const struct
    {
        const char* what;
        std::function<void()> action;
        std::string file;
        const char* cast; // text on the reported line
    } cases[] = {
        {"list count", [&] { kArrayList_Count(array1); }, layer + "Data/kArrayList",
         "xkCastIn(xkARRAY_LIST_PATH, kArrayList, list)->count"},
        {"array length", [&] { kArray1_Length(list); }, layer + "Data/kArray1", "xkCastIn(xkARRAY1_PATH, kArray1"},
        {"image width", [&] { kImage_Width(map); }, layer + "Data/kImage", "xkCastIn(xkIMAGE_PATH, kImage"},
        {"map count", [&] { kMap_Count(image); }, layer + "Data/kMap", "xkCastIn(xkMAP_PATH, kMap, map)->count"},
        {"string characters", [&] { kString_Chars(list); }, layer + "Data/kString", "xkCastIn(xkSTRING_PATH, kString"},
        {"object type", [&] { kObject_Type(&released); }, layer + "kObject", "xkCastIn(xkOBJECT_PATH, kObject"},
    };
    // The previous observer is kept and put back at the end. The loop uses no fatal assertion,
    // which would return early and leave ThrowPlace installed for later tests.
    BasisCastFailFx recorder = BasisLib_SetCastFailObserver(ThrowPlace);

    for (const auto& c : cases)
    {
        try
        {
            c.action();
            // Reached only if the accessor accepted the wrong object, since a reported cast leaves
            // by the exception.
            ADD_FAILURE() << c.what << ": no cast failure";
        }
        catch (const Place& place)
        {
            EXPECT_EQ(place.file, c.file) << c.what;
            EXPECT_NE(SourceLine(place.file, place.line).find(c.cast), std::string::npos)
                << c.what << ": " << SourceLine(place.file, place.line);
        }
    }
    BasisLib_SetCastFailObserver(recorder);
}
