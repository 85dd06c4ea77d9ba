// kDat6Serializer: the object format byte for byte, round trips of lists, arrays, images and texts,
// and readers fed unregistered, unexpected, oversized, truncated and deeply nested data.
#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kImage.h>
#include <Basis/Data/kString.h>

#include "Dat6Builder.h"
#include "SerializerFixture.h"

#include <gtest/gtest.h>

using namespace Dat6;

namespace
{
// Settings of one serializer. Byte order and size encoding are not stored in the data, so reader
// and writer must agree on them; the dictionary is recognised by the reader from the tags.
struct Options
{
    kBool dictionary;
    kEndianness order;
    k32u sizeEncoding;
};

kStatus Configure(kSerializer serializer, const Options& options)
{
    kCheck(kDat6Serializer_EnableDictionary(serializer, options.dictionary));
    kCheck(kSerializer_SetEndianness(serializer, options.order));
    return kSerializer_SetSizeEncoding(serializer, options.sizeEncoding);
}

// Each call uses a new serializer, so no dictionary entry carries over from an earlier object.
Bytes Write(kObject object, const Options& options = {kFALSE, kENDIANNESS_LITTLE, 4})
{
    SerializerFixture s(kTypeOf(kDat6Serializer));
    EXPECT_EQ(Configure(s, options), kOK);
    EXPECT_EQ(kSerializer_WriteObject(s, object), kOK);
    return s.Written();
}

// Clears the caller's handle first, so that a null handle after a failed read shows that no partly
// built object was handed out.
kStatus Read(const Bytes& bytes, kObject* object, const Options& options = {kFALSE, kENDIANNESS_LITTLE, 4})
{
    SerializerFixture s(kTypeOf(kDat6Serializer), bytes);
    EXPECT_EQ(Configure(s, options), kOK);
    *object = kNULL;
    return kSerializer_ReadObject(s, object, kNULL);
}

// Takes the item by value so that temporaries and handles have an address to pass on. The deduced
// type must have the size of the list's items.
template <typename T>
kStatus AddTo(kArrayList list, T item)
{
    return kArrayList_AddT(list, &item);
}

// A list of objects holding one of everything the platform's format carries.
kArrayList BuildSample()
{
    // The order of the items matters: the round trip test reads them back by index 0 to 7.
    kArrayList list = kNULL, points = kNULL, texts = kNULL, nested = kNULL;
    kArray1 values = kNULL;
    kArray2 heights = kNULL;
    kImage image = kNULL;
    kString text = kNULL;

    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(kObject), 0, kNULL), kOK);
    EXPECT_EQ(kString_Construct(&text, "héllo", kNULL), kOK);
    // The list takes over each object, so a single kObject_Dispose on the sample releases
    // everything.
    EXPECT_EQ(AddTo(list, text), kOK);
    EXPECT_EQ(AddTo(list, (kObject)kNULL), kOK);

    EXPECT_EQ(kArrayList_Construct(&points, kTypeOf(kPoint3d64f), 0, kNULL), kOK);
    // The third coordinate is the lowest finite double, which any detour over a narrower type or
    // over text with few digits would change.
    EXPECT_EQ(AddTo(points, kPoint3d64f{1.5, -2.25, -1.7976931348623157e308}), kOK);
    EXPECT_EQ(AddTo(points, kPoint3d64f{0, 4, 5}), kOK);
    EXPECT_EQ(AddTo(list, points), kOK);

    EXPECT_EQ(kArrayList_Construct(&texts, kTypeOf(kText64), 0, kNULL), kOK);
    kText64 name = "RoStampMsg";
    // Added directly, because kText64 is an array type: passed by value to AddTo it would decay to
    // a pointer, and the pointer's bytes would be added.
    EXPECT_EQ(kArrayList_Add(texts, name), kOK);
    EXPECT_EQ(AddTo(list, texts), kOK);

    EXPECT_EQ(kArray1_Construct(&values, kTypeOf(k64f), 3, kNULL), kOK);
    *kArray1_AtT(values, 2, k64f) = 0.1;
    EXPECT_EQ(AddTo(list, values), kOK);

    // The last item holds the lowest k16s, so a wrong row length or a lost sign shows up.
    EXPECT_EQ(kArray2_Construct(&heights, kTypeOf(k16s), 2, 3, kNULL), kOK);
    *kArray2_AtT(heights, 1, 2, k16s) = -32768;
    EXPECT_EQ(AddTo(list, heights), kOK);

    EXPECT_EQ(kImage_Construct(&image, kTypeOf(kRgb), 3, 2, kNULL), kOK);
    *kImage_AtT(image, 2, 1, kRgb) = kRgb{1, 2, 3, 4};
    kImage_SetPixelFormat(image, kPIXEL_FORMAT_8BPP_BGRX);
    kImage_SetCfa(image, kCFA_BAYER_RGGB);
    EXPECT_EQ(AddTo(list, image), kOK);

    // An empty list still has an item type, and that type has to survive although no item carries
    // it.
    EXPECT_EQ(kArrayList_Construct(&nested, kTypeOf(kString), 0, kNULL), kOK);
    EXPECT_EQ(AddTo(list, nested), kOK);
    return list;
}
} // namespace

TEST(kDat6Serializer, WritesAnObjectAsTypeReferenceAndSizedBody)
{
    kString text = kNULL;
    ASSERT_EQ(kString_Construct(&text, "ab", kNULL), kOK);

    // Tag 1, type name, version name, then the body size and the body. The body is an 8-byte
    // character count and the two characters, so its size is 8 + 2 = 10. The size field does not
    // count itself.
    EXPECT_EQ(Write(text), Bytes{1} + Text("kString") + Text("kString-0") + Le(10, 4) + Le(2, 8) + Raw("ab"));
    // A null object is the single tag 0, with no type and no body.
    EXPECT_EQ(Write(kNULL), Bytes{0});
    // Size encoding 8 widens the body size field. The character count has eight bytes under either
    // encoding, and only its byte order changes.
    Options bigWithWideSizes = {kFALSE, kENDIANNESS_BIG, 8};
    Bytes bigEndian = Bytes{1} + Text("kString") + Text("kString-0") + Bytes{0, 0, 0, 0, 0, 0, 0, 10} +
                      Bytes{0, 0, 0, 0, 0, 0, 0, 2} + Raw("ab");
    EXPECT_EQ(Write(text, bigWithWideSizes), bigEndian);
    kObject_Destroy(text);
}

TEST(kDat6Serializer, WritesAnObjectInsideACallersSectionWithTheSection)
{
    kString text = kNULL;
    ASSERT_EQ(kString_Construct(&text, "ab", kNULL), kOK);
    SerializerFixture s(kTypeOf(kDat6Serializer));

    ASSERT_EQ(kSerializer_BeginWrite(s, kTypeOf(k32u), kTRUE), kOK);
    EXPECT_EQ(kSerializer_WriteObject(s, text), kOK);
    ASSERT_EQ(kSerializer_EndWrite(s), kOK);

    Bytes object = Bytes{1} + Text("kString") + Text("kString-0") + Le(10, 4) + Le(2, 8) + Raw("ab");
    // The caller's section size does count its own four bytes, hence 4 + object.size(), unlike the
    // size field inside the object.
    EXPECT_EQ(s.Written(), Le(4 + object.size(), 4) + object);
    kObject_Destroy(text);
}

TEST(kDat6Serializer, DictionaryNamesATypeOnceThenByNumber)
{
    kArrayList list = kNULL;
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(kString), 0, kNULL), kOK);
    for (const char* value : {"a", "b"})
    {
        kString text = kNULL;
        ASSERT_EQ(kString_Construct(&text, value, kNULL), kOK);
        ASSERT_EQ(AddTo(list, text), kOK);
    }
    // Each text body is the 8-byte count plus one character, 9 bytes.
    Bytes first = Le(9, 4) + Le(1, 8) + Raw("a"), second = Le(9, 4) + Le(1, 8) + Raw("b");
    // Tag 2 defines an entry: a 2-byte number followed by both names. Tag 3 refers to the entry by
    // number alone. The list's own type is met first and gets 0, so kString gets 1.
    Bytes items = Bytes{2} + Le(1, 2) + Text("kString") + Text("kString-0") + first + Bytes{3} + Le(1, 2) + second;
    // The item type in the list body is written as a plain name and takes no dictionary entry.
    Bytes body = Text("kString") + Le(2, 8) + items;
    Bytes expected = Bytes{2} + Le(0, 2) + Text("kArrayList") + Text("kArrayList-0") + Le(body.size(), 4) + body;

    EXPECT_EQ(Write(list, {kTRUE, kENDIANNESS_LITTLE, 4}), expected);

    kObject read = kNULL;
    ASSERT_EQ(Read(expected, &read), kOK); // the reader needs no switch
    EXPECT_STREQ(kString_Chars(kArrayList_AsT(read, 1, kString)), "b");
    kObject_Dispose(read);
    kObject_Dispose(list);
}

TEST(kDat6Serializer, ListsArraysImagesAndTextsRoundTrip)
{
    kArrayList sample = BuildSample();
    // Covers both byte orders, each with and without the dictionary, and both size encodings.
    const Options table[] = {{kFALSE, kENDIANNESS_LITTLE, 4}, {kTRUE, kENDIANNESS_LITTLE, 8},
                             {kFALSE, kENDIANNESS_BIG, 4}, {kTRUE, kENDIANNESS_BIG, 8}};

    for (const Options& options : table)
    {
        Bytes bytes = Write(sample, options);
        kObject read = kNULL;
        ASSERT_EQ(Read(bytes, &read, options), kOK);

        // Written again, the copy gives the same bytes: nothing was lost or changed on the way.
        EXPECT_EQ(Write(read, options), bytes);

        ASSERT_EQ(kArrayList_Count(read), 8u);
        EXPECT_STREQ(kString_Chars(kArrayList_AsT(read, 0, kString)), "héllo");
        EXPECT_EQ(kArrayList_AsT(read, 1, kObject), nullptr);
        kArrayList points = kArrayList_AsT(read, 2, kArrayList);
        EXPECT_EQ(kArrayList_AtT(points, 0, kPoint3d64f)->z, -1.7976931348623157e308);
        EXPECT_STREQ(kArrayList_AtT(kArrayList_AsT(read, 3, kArrayList), 0, kText64)[0], "RoStampMsg");
        EXPECT_EQ(kArray1_AsT(kArrayList_AsT(read, 4, kArray1), 2, k64f), 0.1);
        kArray2 heights = kArrayList_AsT(read, 5, kArray2);
        EXPECT_EQ(kArray2_Length(heights, 0), 2u);
        EXPECT_EQ(*kArray2_AtT(heights, 1, 2, k16s), -32768);
        kImage image = kArrayList_AsT(read, 6, kImage);
        // The sample wrote {1, 2, 3, 4}, and r is the third member.
        EXPECT_EQ(kImage_AtT(image, 2, 1, kRgb)->r, 3);
        EXPECT_EQ(kImage_PixelFormat(image), kPIXEL_FORMAT_8BPP_BGRX);
        EXPECT_EQ(kImage_Cfa(image), kCFA_BAYER_RGGB);
        EXPECT_EQ(kArrayList_ItemType(kArrayList_AsT(read, 7, kArrayList)), kTypeOf(kString));
        kObject_Dispose(read);
    }
    kObject_Dispose(sample);
}

TEST(kDat6Serializer, RefusesTypesItDoesNotKnowOrDoesNotExpect)
{
    // Each row damages one thing. The count 1 << 40 must be weighed against the bytes left before
    // memory is taken for it. For the image, 2^33 * 2^33 = 2^66 wraps to 0 in 64 bits, so a check
    // of the product alone would pass. In the last row the text claims 2 characters but its
    // section holds one; the "b" behind it belongs to the stream and must not be used.
    const struct
    {
        const char* what;
        Bytes bytes;
        kStatus status;
    } table[] = {
        {"unregistered class", Object("NoSuchClass", "NoSuchClass-0", {}), kERROR_NOT_FOUND},
        {"unknown version", Object("kString", "kString-9", Le(0, 8)), kERROR_VERSION},
        {"value type", Object("k32s", "k32s-0", Le(0, 4)), kERROR_FORMAT},
        {"abstract class", Object("kStream", "kStream-0", {}), kERROR_FORMAT},
        {"unknown tag", Bytes{7}, kERROR_FORMAT},
        {"undefined dictionary entry", Bytes{3, 0, 0}, kERROR_FORMAT},
        {"dictionary entry out of turn", Bytes{2, 5, 0} + Text("kString") + Text("kString-0") + Le(8, 4) + Le(0, 8),
         kERROR_FORMAT},
        {"name longer than a type name", Bytes{1, 200} + Bytes(200, 'a'), kERROR_FORMAT},
        {"unregistered item type", List("NoSuchType", 0, {}), kERROR_NOT_FOUND},
        {"address items", List("kPointer", 1, Le(0x1234, 8)), kERROR_UNSUPPORTED},
        {"item of another class", List("kString", 1, Object("kArray1", "kArray1-0", Text("k8u") + Le(0, 8))),
         kERROR_FORMAT},
        {"more items than bytes", List("k32s", (uint64_t)1 << 40, Le(1, 4)), kERROR_FORMAT},
        {"section longer than the data", Bytes{1} + Text("kString") + Text("kString-0") + Le(0xFFFFFFF0, 4) +
                                             Le(0xFFFFFF00, 8) + Raw("ab"),
         kERROR_FORMAT},
        {"text longer than its data", Object("kString", "kString-0", Le(1000, 8) + Raw("ab")), kERROR_FORMAT},
        {"image size overflowing", Object("kImage", "kImage-0", Text("k8u") + Le(1ull << 33, 8) + Le(1ull << 33, 8) +
                                                                    Le(0, 4) + Le(0, 4)),
         kERROR_FORMAT},
        {"body read past its section", Object("kString", "kString-0", Le(2, 8) + Raw("a")) + Raw("b"), kERROR_FORMAT},
    };
    for (const auto& row : table)
    {
        kObject read = kNULL;
        EXPECT_EQ(Read(row.bytes, &read), row.status) << row.what;
        // Whatever was built before the error must be released and not returned.
        EXPECT_EQ(read, nullptr) << row.what;
    }
}

TEST(kDat6Serializer, FailedBodyIsSkippedAndTheNextObjectRead)
{
    // The first item is a valid string and the second is of the wrong class, so reading stops in
    // the middle of the list's body.
    Bytes bad = List("kString", 2, String("ok") + Object("kArray1", "kArray1-0", Text("k8u") + Le(0, 8)));
    SerializerFixture s(kTypeOf(kDat6Serializer), bad + String("next"));
    kObject read = kNULL;

    EXPECT_EQ(kSerializer_ReadObject(s, &read, kNULL), kERROR_FORMAT);
    // This works only if the reader moved to the end of the failed section, which it knows from
    // the body size, instead of staying where the error occurred.
    ASSERT_EQ(kSerializer_ReadObject(s, &read, kNULL), kOK);
    EXPECT_STREQ(kString_Chars(read), "next");
    kObject_Destroy(read);
}

TEST(kDat6Serializer, EveryTruncationOfAnObjectFails)
{
    kArrayList sample = BuildSample();
    Bytes bytes = Write(sample);
    kObject_Dispose(sample);

    // Tries every shorter length from 0 to size - 1, so the cut falls in tags, names, sizes and
    // items alike. None may crash, succeed or return an object.
    for (kSize length = 0; length < bytes.size(); ++length)
    {
        kObject read = kNULL;
        Bytes cut(bytes.begin(), bytes.begin() + length);
        EXPECT_NE(Read(cut, &read), kOK) << length;
        EXPECT_EQ(read, nullptr) << length;
    }
}

TEST(kDat6Serializer, NestingIsLimitedOnBothSides)
{
    // Wraps a text in 70 lists, deeper than the reader accepts. The data is otherwise well formed,
    // so the depth is the reason for the refusal.
    Bytes bytes = String("core");
    for (int depth = 0; depth < 70; ++depth)
        bytes = List("kObject", 1, bytes);
    kObject read = kNULL;
    EXPECT_EQ(Read(bytes, &read), kERROR_FORMAT);

    kArrayList outer = kNULL;
    ASSERT_EQ(kArrayList_Construct(&outer, kTypeOf(kObject), 0, kNULL), kOK);
    // A list that contains itself has no end; without a limit the writer would recurse until the
    // stack ran out.
    ASSERT_EQ(AddTo(outer, outer), kOK); // holds itself
    SerializerFixture s(kTypeOf(kDat6Serializer));
    EXPECT_EQ(kSerializer_WriteObject(s, outer), kERROR_PARAMETER);
    // Takes the list out of itself before it is destroyed, so that the release does not meet its
    // own handle among the items.
    kArrayList_Clear(outer);
    kObject_Destroy(outer);
}

TEST(kDat6Serializer, RefusesToWriteWhatItCannotCarry)
{
    kArrayList addresses = kNULL;
    kMemory memory = kNULL;
    ASSERT_EQ(kArrayList_Construct(&addresses, kTypeOf(kPointer), 0, kNULL), kOK);
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    SerializerFixture s(kTypeOf(kDat6Serializer));

    // An address has no meaning outside the running process, so a list of kPointer is refused even
    // when it is empty.
    EXPECT_EQ(kSerializer_WriteObject(s, addresses), kERROR_UNSUPPORTED);
    // Starts the serializer afresh, so that the second refusal is due to the kMemory object and
    // not to the first error.
    EXPECT_EQ(kSerializer_Reset(s), kOK);
    EXPECT_EQ(kSerializer_WriteObject(s, memory), kERROR_UNSUPPORTED); // a class without a kdat6 version
    // Neither refused object may leave a tag or a name behind in the output.
    EXPECT_EQ(s.Written(), Bytes{});
    kObject_Destroy(addresses);
    kObject_Destroy(memory);
}
