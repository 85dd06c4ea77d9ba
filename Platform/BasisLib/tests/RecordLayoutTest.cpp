// The records that the header layer reads field by field keep their fields in the binding order.
#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kImage.h>
#include <Basis/Data/kMap.h>
#include <Basis/Data/kString.h>
#include <Basis/Io/kSerializer.h>
#include <Basis/Io/kStream.h>

#include <gtest/gtest.h>

#include <cstddef>

// Each field lies after the one before it.
#define xORDERED(RECORD, A, B) static_assert(offsetof(RECORD, A) < offsetof(RECORD, B), #RECORD ": " #A " before " #B);

// Proves the field order at compile time, so moving a field stops the build. Each entry compares
// two neighbours, and the entries of a record form a chain: base before itemType, itemType before
// itemSize, and so on to its last field. A new field has to be linked to both neighbours, because
// an entry only says "before" and does not notice padding or a field inserted in between. The
// function tables are held to exact slots instead, and a run-time test adds the widths of some
// fields. The macro brings its own semicolon, which is why the entries have none.
xORDERED(kArrayListClass, base, itemType) xORDERED(kArrayListClass, itemType, itemSize)
xORDERED(kArrayListClass, itemSize, allocSize) xORDERED(kArrayListClass, allocSize, items)
xORDERED(kArrayListClass, items, count) xORDERED(kArrayListClass, count, capacity)
xORDERED(kArrayListClass, capacity, isAttached)

xORDERED(kArray1Class, base, valueAlloc) xORDERED(kArray1Class, valueAlloc, itemType)
xORDERED(kArray1Class, itemType, itemSize) xORDERED(kArray1Class, itemSize, allocSize)
xORDERED(kArray1Class, allocSize, items) xORDERED(kArray1Class, items, length)
xORDERED(kArray1Class, length, isAttached) xORDERED(kArray1Class, isAttached, alignment)

xORDERED(kArray2Class, base, valueAlloc) xORDERED(kArray2Class, valueAlloc, itemType)
xORDERED(kArray2Class, itemType, itemSize) xORDERED(kArray2Class, itemSize, allocSize)
xORDERED(kArray2Class, allocSize, items) xORDERED(kArray2Class, items, length)
xORDERED(kArray2Class, length, isAttached) xORDERED(kArray2Class, isAttached, alignment)

xORDERED(kMapClass, base, blocks) xORDERED(kMapClass, blocks, free) xORDERED(kMapClass, free, buckets)
xORDERED(kMapClass, buckets, bucketCount) xORDERED(kMapClass, bucketCount, count)
xORDERED(kMapClass, count, capacity) xORDERED(kMapClass, capacity, keyField)
xORDERED(kMapClass, keyField, valueField) xORDERED(kMapClass, valueField, itemSize)
xORDERED(kMapClass, itemSize, equalsFx) xORDERED(kMapClass, equalsFx, hashFx)
xORDERED(kMapClass, hashFx, collectionItem)
xORDERED(xkStructField, type, offset) xORDERED(xkStructField, offset, count)
xORDERED(xkStructField, count, typeSize) xORDERED(xkStructField, typeSize, fieldSize)

xORDERED(kStringClass, base, allocSize) xORDERED(kStringClass, allocSize, chars)
xORDERED(kStringClass, chars, length) xORDERED(kStringClass, length, capacity)
xORDERED(kStringClass, capacity, nullStr)

xORDERED(kImageClass, base, dataAlloc) xORDERED(kImageClass, dataAlloc, pixelType)
xORDERED(kImageClass, pixelType, pixelSize) xORDERED(kImageClass, pixelSize, allocSize)
xORDERED(kImageClass, allocSize, pixels) xORDERED(kImageClass, pixels, stride)
xORDERED(kImageClass, stride, width) xORDERED(kImageClass, width, height)
xORDERED(kImageClass, height, isAttached) xORDERED(kImageClass, isAttached, format)
xORDERED(kImageClass, format, cfa) xORDERED(kImageClass, cfa, alignment)

xORDERED(kStreamClass, base, readBuffer) xORDERED(kStreamClass, readBuffer, readCapacity)
xORDERED(kStreamClass, readCapacity, readBegin) xORDERED(kStreamClass, readBegin, readEnd)
xORDERED(kStreamClass, readEnd, writeBuffer) xORDERED(kStreamClass, writeBuffer, writeCapacity)
xORDERED(kStreamClass, writeCapacity, writeBegin) xORDERED(kStreamClass, writeBegin, writeEnd)
xORDERED(kStreamClass, writeEnd, bytesRead) xORDERED(kStreamClass, bytesRead, bytesWritten)

xORDERED(kSerializerClass, base, stream) xORDERED(kSerializerClass, stream, readStream)
xORDERED(kSerializerClass, readStream, writeStream) xORDERED(kSerializerClass, writeStream, readAlloc)
xORDERED(kSerializerClass, readAlloc, objectFlushEnabled) xORDERED(kSerializerClass, objectFlushEnabled, endianness)
xORDERED(kSerializerClass, endianness, swap) xORDERED(kSerializerClass, swap, sizeEncoding)
xORDERED(kSerializerClass, sizeEncoding, maxBufferedWriteSize)
xORDERED(kSerializerClass, maxBufferedWriteSize, format) xORDERED(kSerializerClass, format, formatVersion)
xORDERED(kSerializerClass, formatVersion, assemblyVersions)
xORDERED(kSerializerClass, assemblyVersions, activeBuffers)
xORDERED(kSerializerClass, activeBuffers, currentBuffer) xORDERED(kSerializerClass, currentBuffer, freeBuffers)
xORDERED(kSerializerClass, freeBuffers, bufferSize) xORDERED(kSerializerClass, bufferSize, writeSections)
xORDERED(kSerializerClass, writeSections, readSections)
xORDERED(xkSerializerBuffer, next, data) xORDERED(xkSerializerBuffer, data, capacity)
xORDERED(xkSerializerBuffer, capacity, written)

// The virtual tables extend the object table in slot order.
static_assert(offsetof(kStreamVTable, VReadSomeImpl) == 9 * sizeof(kFunction), "kStream slot 9");
// Slots count from zero, so slot 14 starts after fourteen function pointers, at byte 112 where a
// pointer has 8 bytes. Together with slot 9 above, this leaves exactly four slots between the two
// functions; adding or removing one there breaks this line but not the one above.
static_assert(offsetof(kStreamVTable, VFill) == 14 * sizeof(kFunction), "kStream slot 14");
// Nine slots, 0 to 8, come before this one, as in the stream table. A slot added to the object
// table that both extend would shift both and fail both checks.
static_assert(offsetof(kSerializerVTable, VInit) == 9 * sizeof(kFunction), "kSerializer slot 9");
// Seven slots lie between VInit and this one. A call through the table goes by position, so a
// shift of one would reach the neighbouring function.
static_assert(offsetof(kSerializerVTable, VReadType) == 17 * sizeof(kFunction), "kSerializer slot 17");

// The order checks still hold when a field grows, although everything after it may move; the
// widths close that gap for the fields named here. sizeof does not evaluate its operand, so no
// record has to be constructed.
TEST(RecordLayout, FieldWidthsOfTheSmallFields)
{
    EXPECT_EQ(sizeof(kImageClass::format), 4u);
    EXPECT_EQ(sizeof(kImageClass::cfa), 4u);
    EXPECT_EQ(sizeof(kSerializerClass::endianness), 4u);
    EXPECT_EQ(sizeof(kSerializerClass::sizeEncoding), 4u);
    // Unlike the image's field of the same name, which has 4 bytes, this one takes 16.
    EXPECT_EQ(sizeof(kSerializerClass::format), 16u);
    // Written in terms of kSize, so the expectation follows the platform's size type: 16 bytes
    // where kSize has 8.
    EXPECT_EQ(sizeof(kArray2Class::length), 2 * sizeof(kSize));
    // A fixed 8 bytes, whatever the width of kSize: a 32-bit counter would wrap after 4 GiB.
    EXPECT_EQ(sizeof(kStreamClass::bytesRead), 8u);
}
