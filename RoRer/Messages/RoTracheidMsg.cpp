// The tracheid message: its block, the moments as one array and the ellipse of every spot.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/Messages/RoTracheidMsg.h>

#include <cfloat>
#include <cmath>

namespace
{
using Record = RoTracheidMsgClass;
using namespace RoMsgLayout;

// The record owns the two arrays listed here by offset. Both the initialiser and the object
// operations below take this list, so another owned array needs its offset here and the count 2
// raised.
constexpr RoMsgPattern::Own own = {
    sizeof(RoDataMsgClass), sizeof(Record), {offsetof(Record, moments), offsetof(Record, ellipses)}, 2};
// Wire order, 4 + 4 + 1 + 1 = 10 bytes. The two counts travel in a Dimensions value, not in the
// record.
constexpr Field block[] = {Rows, Columns, RO_MSG_FIELD(Byte, Record, source), RO_MSG_FIELD(Byte, Record, cameraIndex)};

constexpr kSize momentsPerSpot = 6;
constexpr k64f pi = 3.141592653589793;
constexpr k64f sixPi = 18.84955592153876;
// Marks a value that could not be computed; it is compared exactly, so it must be stored
// unchanged.
constexpr k64f none = -DBL_MAX;

// Array callback for ReadArray2; the count is in 32-bit values, not bytes.
kStatus ReadMoments(kSerializer serializer, void* items, kSize count, const void*)
{
    return kSerializer_Read32sArray(serializer, (k32s*)items, count);
}

// The ellipse of one spot's moments; all five values `none` when the spot gives no valid ellipse.
RoTracheidEllipse EllipseOf(const k32s* moments)
{
    RoTracheidEllipse e = {none, none, none, none, none};
    k64f s = moments[0], sx = moments[1], sy = moments[2], sxx = moments[3], sxy = moments[4], syy = moments[5];

    if (s > 0)
    {
        // Centroid first, then spreads about it. Moments 4, 8, 4, 20, 8, 5 give centre (2, 1) and
        // spreads 4, 1 and 0 before scaling, hence minor 1.73, major 3.46, scatter 0.5 and angle
        // 0.
        k64f xc = sx / s, yc = sy / s;
        k64f a = (sxx - xc * xc * s) * 4 / pi;
        k64f b = (syy - yc * yc * s) * 4 / pi;
        k64f c = (sxy - xc * yc * s) * 4 / pi;
        k64f d = a - b;
        k64f f = std::sqrt(4 * c * c + d * d);

        // Equal spreads without a mixed term have no direction; the angle then stays `none` and
        // the last check drops the whole ellipse.
        if (c != 0 || d != 0)
        {
            e.angle = std::atan2(2 * c, d) / 2 * 180 / pi;
            // Half of atan2 lies within -90 to 90 degrees and is folded into 0 up to but excluding
            // 180: -45 becomes 135. A tiny negative angle can round to exactly 180 here, which the
            // second loop turns into 0.
            while (e.angle < 0)
                e.angle += 180;
            while (e.angle >= 180)
                e.angle -= 180;
        }
        if (f >= 0)
        {
            e.minor = std::sqrt((a + b - f) * sixPi / (4 * s));
            e.major = std::sqrt((a + b + f) * sixPi / (4 * s));
            // Rounding can push a + b - f below zero for spots on a line, making minor NaN. The
            // comparison is then false, so scatter and area stay `none`; it also keeps a zero
            // major out of the division.
            if (e.major > 0 && e.minor >= 0)
            {
                e.scatter = e.minor / e.major;
                e.area = pi * e.minor * e.major / 4;
            }
        }
    }
    if (e.area == none || e.angle == none || e.scatter == none || e.minor == none || e.major == none)
        e = {none, none, none, none, none};
    return e;
}

kStatus WriteBlock(RoTracheidMsg msg, kSerializer serializer)
{
    kArray2 moments = xRoTracheidMsg_CastRaw(msg)->moments;
    Dimensions dims = {0, 0};

    // Without moments the block carries 0 x 0. The array's second length counts moments, so 12
    // columns are written as 2 spots.
    if (moments)
        dims = {kArray2_Length(moments, 0), kArray2_Length(moments, 1) / momentsPerSpot};
    return WriteFieldBlock(msg, serializer, block, dims);
}

kStatus ReadContent(RoTracheidMsg msg, kSerializer serializer, kAlloc alloc)
{
    RoTracheidMsgClass* obj = xRoTracheidMsg_CastRaw(msg);
    Dimensions dims = {0, 0};

    // The block comes first because its counts size the array: 3 rows of 2 spots need 3 x 12
    // values.
    kCheck(ReadFieldBlock(msg, serializer, block, &dims));
    kCheck(RoMsgPattern::ReadArray2(serializer, &obj->moments, kTypeOf(k32s), dims.rows, dims.columns * momentsPerSpot,
                                    sizeof(k32s), alloc, ReadMoments, kNULL));
    // No ellipse array is built for empty moments, so 5 rows of 0 spots answer count 0, not 5.
    if (kArray2_Count(obj->moments) == 0)
        return kOK;
    return RoTracheidMsg_GenerateEllipses(msg, alloc);
}
} // namespace

kStatus RoTracheidMsg_VInit(RoTracheidMsg msg, kType type, kAlloc alloc)
{
    kCheck(RoDataMsg_Init(msg, type, RO_DATA_MESSAGE_TYPE_TRACHEID, alloc));
    RoMsgPattern::Clear(msg, own);
    return kOK;
}

RO_OWNING_MSG_OBJECT(RoTracheidMsg, own)

kStatus RoTracheidMsg_WriteV23(RoTracheidMsg msg, kSerializer serializer)
{
    kArray2 moments = kCast(RoTracheidMsg, msg)->moments;

    kCheck(WriteBlock(msg, serializer));
    // The block has already gone out, so an empty message still has a complete body.
    if (!moments || kArray2_Count(moments) == 0)
        return kOK;
    // Ellipses are not written; the reader computes them again from the moments.
    return kSerializer_Write32sArray(serializer, (const k32s*)kArray2_Data(moments), kArray2_Count(moments));
}

kStatus RoTracheidMsg_ReadV23(RoTracheidMsg msg, kSerializer serializer, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoTracheidMsg_VInit(msg, kTypeOf(RoTracheidMsg), alloc); },
        [&] { return ReadContent(msg, serializer, alloc); }, RoTracheidMsg_VRelease);
}

kStatus RoTracheidMsg_ReadV23Attr(RoTracheidMsg msg, kSerializer serializer, k32u* rows, k32u* spots)
{
    Dimensions dims = {0, 0};

    // The outputs are set only after the block was read, and the moments are left unread in the
    // stream.
    kCheck(ReadFieldBlock(msg, serializer, block, &dims));
    *rows = (k32u)dims.rows;
    *spots = (k32u)dims.columns;
    return kOK;
}

kStatus RoTracheidMsg_GenerateEllipses(RoTracheidMsg msg, kAlloc allocator)
{
    RoTracheidMsgClass* obj = kCast(RoTracheidMsg, msg);

    if (!obj->moments)
    {
        RoMsgPattern::ReportMissing(__FILE__, __LINE__);
        return kERROR_STATE;
    }
    kSize rows = kArray2_Length(obj->moments, 0);
    kSize spots = kArray2_Length(obj->moments, 1) / momentsPerSpot;

    // A failed construction leaves no ellipses, as the earlier array is already gone.
    kCheck(kDestroyRef(&obj->ellipses));
    kCheck(kArray2_Construct(&obj->ellipses, kTypeOf(RoTracheidEllipse), rows, spots, allocator));

    const k32s* moments = (const k32s*)kArray2_Data(obj->moments);
    RoTracheidEllipse* ellipses = (RoTracheidEllipse*)kArray2_Data(obj->ellipses);
    // The row step is the real column count, not spots x 6: with 13 columns there are 2 spots, yet
    // row 1 starts at value 13.
    kSize momentColumns = kArray2_Length(obj->moments, 1);

    for (kSize row = 0; row < rows; ++row)
        for (kSize spot = 0; spot < spots; ++spot)
            ellipses[row * spots + spot] = EllipseOf(moments + row * momentColumns + spot * momentsPerSpot);
    return kOK;
}

kSize RoTracheidMsg_Count(RoTracheidMsg msg)
{
    kArray2 ellipses = xRoTracheidMsg_CastRaw(msg)->ellipses;
    return ellipses ? kArray2_Length(ellipses, 0) : 0;
}

kSize RoTracheidMsg_Width(RoTracheidMsg msg)
{
    kArray2 ellipses = xRoTracheidMsg_CastRaw(msg)->ellipses;
    return ellipses ? kArray2_Length(ellipses, 1) : 0;
}

RoTracheidEllipse* RoTracheidMsg_At(RoTracheidMsg msg, kSize index)
{
    kArray2 ellipses = xRoTracheidMsg_CastRaw(msg)->ellipses;

    // Count is 0 without ellipses, so this test also keeps a null array from the access below.
    if (index >= RoTracheidMsg_Count(msg))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    return (RoTracheidEllipse*)kArray2_DataAt(ellipses, (kSSize)index, 0);
}

RO_DATA_MSG_REGISTER(RoTracheidMsg, 23, V23)
