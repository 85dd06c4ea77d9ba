// The cameras' geometric calibration: registration, the reader of "GeoCal.xml", accessors and the
// adaptation to an active area.
#include <RoRer/RoGeoCal.h>

#include <float.h>
#include <new>
#include <stdio.h>
#include <string.h>
#include <string_view>
#include <unordered_map>
#include <utility>

// Builds a per-camera calibration object from an XML document, lets callers read and replace its
// values, and rewrites its polynomial lists for a different image window. Construction runs
// RoGeoCal_Init, which empties the fields and then lets ReadDocument fill them camera by camera
// through ReadCamera and ReadFit. The camera records live in one array, and each record owns up to
// four coefficient lists that RoGeoCal_VRelease destroys before the array itself. The per-camera
// accessors go through CameraAt, so a bad index ends in an error status, a null list or a sentinel
// value. RoGeoCal_ApplyActiveArea works in place on the lists and needs all four of them present.
RO_DEFINE_VALUE_TYPES(RO_GEO_CAL_ENUMERATIONS, RO_GEO_CAL_STRUCTURES)

kType xxRoGeoCal_type = kNULL;

namespace
{
// ReadDocument accepts exactly this value; a lower or a higher version is refused with kERROR.
const k32u documentVersion = 1;
const kSize minFitCoefficients = 2; // C0 and C1: what the active-area adaptation uses

// The four lists of a camera, as members and as the elements they are read from.
struct FitList
{
    kArray1 RoGeoCalCamera::*member;
    const kChar* element;
};
// Reading, release and the adaptation all loop over this table, so an entry added here is read,
// destroyed and also required by RoGeoCal_ApplyActiveArea.
const FitList fitLists[] = {
    {&RoGeoCalCamera::xCenterCoeffs, "XCenterAsZ"},
    {&RoGeoCalCamera::yCenterCoeffs, "YCenterAsZ"},
    {&RoGeoCalCamera::xResCoeffs, "XResolutionAsZ"},
    {&RoGeoCalCamera::yResCoeffs, "YResolutionAsZ"},
};

RoGeoCalClass* CalOf(RoGeoCal geoCal)
{
    return kCast(RoGeoCal, geoCal);
}

// The camera at the index, or null when the index is out of range.
RoGeoCalCamera* CameraAt(RoGeoCal geoCal, kSize index)
{
    kArray1 cameras = CalOf(geoCal)->cameras;

    return (cameras && index < kArray1_Count(cameras)) ? kArray1_AtT(cameras, index, RoGeoCalCamera) : kNULL;
}

// A list of as many k64f as the element has children, read from its "C0", "C1", ... (the first child of each
// name; kERROR_NOT_FOUND when one is missing). They mostly stand in that order: each is taken where it stands
// until one does not; from there on they are found among the children listed once by name, so that no child is
// looked for among the others.
kStatus ReadFit(kXml xml, kXmlItem item, kArray1* list, kAlloc alloc)
{
    // Every child counts, whatever its name. With children C0, C1 and Note the count is 3, so C2
    // is looked for and the read ends in kERROR_NOT_FOUND.
    const kSize count = kXml_ChildCount(xml, item);
    kXmlItem inOrder = kXml_FirstChild(xml, item);
    bool listed = false;
    // The keys are views of the names held by the XML document, not copies, so the document must
    // stay unchanged while the map is in use.
    std::unordered_map<std::string_view, kXmlItem> firstOfName;
    kChar name[32];

    // The array goes straight into the camera's member, so when a later step fails the camera
    // already owns it and RoGeoCal_VRelease frees it.
    kCheck(kArray1_Construct(list, kTypeOf(k64f), count, alloc));
    try
    {
        for (kSize i = 0; i < count; ++i)
        {
            kXmlItem child = kNULL;

            snprintf(name, sizeof(name), "C%u", (unsigned)i);
            if (!listed && inOrder && strcmp(kXml_ItemName(xml, inOrder), name) == 0)
            {
                child = inOrder;
                inOrder = kXml_NextSibling(xml, inOrder);
            }
            else
            {
                // Runs once at most. For children C1, C0 the first comparison (C0 against C1)
                // fails, both are listed, and the two coefficients then come from the map.
                for (kXmlItem it = listed ? kNULL : kXml_FirstChild(xml, item); it; it = kXml_NextSibling(xml, it))
                    firstOfName.emplace(kXml_ItemName(xml, it), it);
                listed = true;
                const auto found = firstOfName.find(name);
                if (found == firstOfName.end())
                    return kERROR_NOT_FOUND;
                child = found->second;
            }
            kCheck(kXml_Item64f(xml, child, kArray1_AtT(*list, i, k64f)));
        }
    }
    catch (const std::bad_alloc&)
    {
        // The map and its nodes allocate by throwing; the exception is turned into a status here
        // because the callers work with kStatus only.
        return kERROR_MEMORY;
    }
    return kOK;
}

// The six window values and the roll are mandatory, and a failure to read one ends the read. A
// missing coefficient list is accepted and leaves its member null. The record must be zeroed
// beforehand.
kStatus ReadCamera(kXml xml, kXmlItem item, RoGeoCalCamera* camera, kAlloc alloc)
{
    RoGeoCalWindow& window = camera->calWindow;

    kCheck(kXml_Child32u(xml, item, "CalWindow\\X", &window.x));
    kCheck(kXml_Child32u(xml, item, "CalWindow\\Y", &window.y));
    kCheck(kXml_Child32u(xml, item, "CalWindow\\Width", &window.width));
    kCheck(kXml_Child32u(xml, item, "CalWindow\\Height", &window.height));
    kCheck(kXml_Child32u(xml, item, "CalWindow\\XSubsampling", &window.xSubsampling));
    kCheck(kXml_Child32u(xml, item, "CalWindow\\YSubsampling", &window.ySubsampling));
    for (const FitList& fit : fitLists)
    {
        kXmlItem listItem = kXml_Child(xml, item, fit.element);
        if (listItem)
            kCheck(ReadFit(xml, listItem, &(camera->*fit.member), alloc));
    }
    return kXml_Child64f(xml, item, "Roll", &camera->roll);
}

kStatus ReadDocument(RoGeoCal geoCal, kXml xml, kAlloc alloc)
{
    RoGeoCalClass* obj = xRoGeoCal_CastRaw(geoCal);
    kXmlItem root = kXml_Root(xml);
    k32u version = 0;

    kCheck(kXml_Attr32u(xml, root, "version", &version));
    if (version != documentVersion)
        return kERROR;
    kCheck(kXml_Child32u(xml, root, "Attributes\\Id", &obj->id));
    kCheck(kXml_ChildText(xml, root, "Attributes\\Timestamp", obj->timestamp, sizeof(obj->timestamp)));

    kXmlItem cameras = kXml_Child(xml, root, "Cameras");
    // A document without this element is valid: the array stays null and the object reports zero
    // cameras.
    if (!cameras)
        return kOK;
    kCheck(kArray1_Construct(&obj->cameras, kTypeOf(RoGeoCalCamera), kXml_ChildCount(xml, cameras), alloc));
    // Zeroed records: a camera's lists are null until read, and a release after a failed read finds no
    // stray handles.
    kCheck(kArray1_Zero(obj->cameras));
    kSize index = 0;
    // The array was sized by the child count of the same element, so index stays within it. The
    // names of the children are not checked; each one is read as a camera.
    for (kXmlItem camera = kXml_FirstChild(xml, cameras); camera; camera = kXml_NextSibling(xml, camera))
        kCheck(ReadCamera(xml, camera, kArray1_AtT(obj->cameras, index++, RoGeoCalCamera), alloc));
    return kOK;
}

// Returns the camera's own list, not a clone: a later adaptation changes the values seen through
// it, and a setter replaces the list.
kArray1 Fit(RoGeoCal geoCal, kSize cameraIndex, kArray1 RoGeoCalCamera::*member)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);

    return camera ? camera->*member : kNULL;
}

// Stores a clone, so the caller keeps its own array. A null argument clears the list. Item type
// and length are not checked here; IsUsableFit tests them when an adaptation is asked for.
kStatus SetFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 RoGeoCalCamera::*member, kArray1 coefficients)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);
    kArray1 copy = kNULL;

    if (!camera)
        return kERROR_PARAMETER;
    // Cloning comes before the old list is destroyed: a failed clone leaves the camera as it was,
    // and the camera's own list may be passed in.
    if (coefficients)
        kCheck(kObject_Clone(&copy, coefficients, kObject_Alloc(geoCal)));
    kStatus status = kDestroyRef(&(camera->*member));
    camera->*member = copy;
    return status;
}

// A list the adaptation can use: present, of k64f, with at least C0 and C1.
kBool IsUsableFit(kArray1 list)
{
    return (list && kArray1_ItemType(list) == kTypeOf(k64f) && kArray1_Count(list) >= minFitCoefficients) ? kTRUE
                                                                                                        : kFALSE;
}

// One axis of the adaptation: the centre shifted by the difference, the resolution scaled.
void ApplyAxis(kArray1 centreList, kArray1 resolutionList, k64f difference, k64f scale)
{
    k64f* c = kArray1_DataT(centreList, k64f);
    k64f* r = kArray1_DataT(resolutionList, k64f);

    // The sum of C0 and C1 is the linear part of the fit at Z = 1. Fixing the shifted value there
    // and at Z = 0 determines both new centre coefficients; higher ones stay untouched.
    k64f centreNominal = c[0] + c[1];
    k64f resolutionNominal = r[0] + r[1];
    k64f centreShiftedNominal = difference * resolutionNominal + centreNominal;

    c[0] = c[0] + r[0] * difference;
    // Uses the c[0] just updated; with the old value the shift of C0 would be counted twice.
    c[1] = centreShiftedNominal - c[0];
    // Scaling comes last because the shift above needs the resolution in calibration pixels. All
    // coefficients are scaled, not just the first two, so the whole polynomial changes by the same
    // factor.
    for (kSize i = 0; i < kArray1_Count(resolutionList); ++i)
        r[i] *= scale;
}
} // namespace

kStatus xxRoGeoCal_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoGeoCal_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoGeoCal_type, name, xxRoGeoCal_Base(), xxRoGeoCal_BaseName(),
                             sizeof(RoGeoCalClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoGeoCal_Construct(RoGeoCal* geoCal, kXml xml, kAlloc allocator)
{
    return xRoClass_Construct(geoCal, kTypeOf(RoGeoCal), allocator, RoGeoCal_Init, xml);
}

kStatus RoGeoCal_Init(RoGeoCal geoCal, kType type, kXml xml, kAlloc alloc)
{
    RoGeoCalClass* obj = xRoGeoCal_CastRaw(geoCal);

    kCheck(kObject_Init(geoCal, type, alloc));
    // The fields get empty values before anything is read, so that RoGeoCal_VRelease can run on an
    // object whose document was read only in part.
    obj->id = 0;
    obj->timestamp[0] = 0;
    obj->cameras = kNULL;
    return xRoClass_InitChecked(geoCal, RoGeoCal_VRelease, [&] { return ReadDocument(geoCal, xml, alloc); });
}

kStatus RoGeoCal_VRelease(RoGeoCal geoCal)
{
    RoGeoCalClass* obj = xRoGeoCal_CastRaw(geoCal);

    // Lists go first, since their handles are stored inside the array's records. The null test
    // covers an object that never got a camera array.
    for (kSize i = 0; obj->cameras && i < kArray1_Count(obj->cameras); ++i)
    {
        RoGeoCalCamera* camera = kArray1_AtT(obj->cameras, i, RoGeoCalCamera);
        for (const FitList& fit : fitLists)
            kCheck(kDestroyRef(&(camera->*fit.member)));
    }
    kCheck(kDestroyRef(&obj->cameras));
    return kObject_VRelease(geoCal);
}

k32u RoGeoCal_Id(RoGeoCal geoCal)
{
    return CalOf(geoCal)->id;
}

kStatus RoGeoCal_SetId(RoGeoCal geoCal, k32u id)
{
    CalOf(geoCal)->id = id;
    return kOK;
}

// Points into the object's own buffer, so RoGeoCal_SetTimestamp changes the text behind a pointer
// obtained earlier.
const kChar* RoGeoCal_Timestamp(RoGeoCal geoCal)
{
    return CalOf(geoCal)->timestamp;
}

kStatus RoGeoCal_SetTimestamp(RoGeoCal geoCal, const kChar* timestamp)
{
    return kStrCopy(CalOf(geoCal)->timestamp, sizeof(CalOf(geoCal)->timestamp), timestamp);
}

kSize RoGeoCal_CameraCount(RoGeoCal geoCal)
{
    kArray1 cameras = CalOf(geoCal)->cameras;

    return cameras ? kArray1_Count(cameras) : 0;
}

kStatus RoGeoCal_CalWindow(RoGeoCal geoCal, kSize cameraIndex, k32u* x, k32u* y, k32u* width, k32u* height,
                           k32u* xSubsampling, k32u* ySubsampling)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);

    if (!camera)
        return kERROR_PARAMETER;
    const RoGeoCalWindow& window = camera->calWindow;
    const std::pair<k32u*, k32u> outputs[] = {{x, window.x},
                                              {y, window.y},
                                              {width, window.width},
                                              {height, window.height},
                                              {xSubsampling, window.xSubsampling},
                                              {ySubsampling, window.ySubsampling}};
    // Each output is optional: a null pointer skips that value.
    for (const auto& [output, value] : outputs)
        if (output)
            *output = value;
    return kOK;
}

kStatus RoGeoCal_SetCalWindow(RoGeoCal geoCal, kSize cameraIndex, k32u x, k32u y, k32u width, k32u height,
                              k32u xSubsampling, k32u ySubsampling)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);

    if (!camera)
        return kERROR_PARAMETER;
    // The initializer is positional, so its order must match the fields of RoGeoCalWindow. Values
    // are stored unchecked; a zero subsampling is refused only later, by RoGeoCal_ApplyActiveArea.
    camera->calWindow = RoGeoCalWindow{x, y, width, height, xSubsampling, ySubsampling};
    return kOK;
}

kArray1 RoGeoCal_XResolutionFit(RoGeoCal geoCal, kSize cameraIndex)
{
    return Fit(geoCal, cameraIndex, &RoGeoCalCamera::xResCoeffs);
}

kArray1 RoGeoCal_YResolutionFit(RoGeoCal geoCal, kSize cameraIndex)
{
    return Fit(geoCal, cameraIndex, &RoGeoCalCamera::yResCoeffs);
}

kArray1 RoGeoCal_XCenterFit(RoGeoCal geoCal, kSize cameraIndex)
{
    return Fit(geoCal, cameraIndex, &RoGeoCalCamera::xCenterCoeffs);
}

kArray1 RoGeoCal_YCenterFit(RoGeoCal geoCal, kSize cameraIndex)
{
    return Fit(geoCal, cameraIndex, &RoGeoCalCamera::yCenterCoeffs);
}

kStatus RoGeoCal_SetXResolutionFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients)
{
    return SetFit(geoCal, cameraIndex, &RoGeoCalCamera::xResCoeffs, coefficients);
}

kStatus RoGeoCal_SetYResolutionFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients)
{
    return SetFit(geoCal, cameraIndex, &RoGeoCalCamera::yResCoeffs, coefficients);
}

kStatus RoGeoCal_SetXCenterFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients)
{
    return SetFit(geoCal, cameraIndex, &RoGeoCalCamera::xCenterCoeffs, coefficients);
}

kStatus RoGeoCal_SetYCenterFit(RoGeoCal geoCal, kSize cameraIndex, kArray1 coefficients)
{
    return SetFit(geoCal, cameraIndex, &RoGeoCalCamera::yCenterCoeffs, coefficients);
}

k64f RoGeoCal_Roll(RoGeoCal geoCal, kSize cameraIndex)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);

    // There is no status to return, so an index out of range is reported as -DBL_MAX.
    return camera ? camera->roll : -DBL_MAX;
}

kStatus RoGeoCal_SetRoll(RoGeoCal geoCal, kSize cameraIndex, k64f roll)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);

    if (!camera)
        return kERROR_PARAMETER;
    camera->roll = roll;
    return kOK;
}

// Adapts one camera's lists to the given area. calWindow itself is left unchanged, so a second
// call measures from the same window but starts from lists already adapted.
kStatus RoGeoCal_ApplyActiveArea(RoGeoCal geoCal, k32u x, k32u y, k32u width, k32u height, k32u xSubsampling,
                                 k32u ySubsampling, kSize cameraIndex)
{
    RoGeoCalCamera* camera = CameraAt(geoCal, cameraIndex);

    if (!camera)
        return kERROR_PARAMETER;
    const RoGeoCalWindow& window = camera->calWindow;
    // Both values are divisors below.
    if (window.xSubsampling == 0 || window.ySubsampling == 0)
        return kERROR_PARAMETER;
    // All four lists are tested before either axis is touched, so a refusal leaves the camera
    // unmodified.
    for (const FitList& fit : fitLists)
        if (!IsUsableFit(camera->*fit.member))
            return kERROR_PARAMETER;

    // A ratio, not a whole quotient: an area finer than the calibration gets a scale below 1.
    k64f xScale = (k64f)xSubsampling / (k64f)window.xSubsampling;
    k64f yScale = (k64f)ySubsampling / (k64f)window.ySubsampling;
    // Distance between the two window centres in calibration pixels. Calibration x 0, width 1000,
    // subsampling 1 against area x 100, width 400, subsampling 2: scale 2, (800 - 1000) / 2 + 100
    // = 0, as both are centred on 500. Converting to k64f before subtracting keeps negative
    // differences from wrapping in unsigned arithmetic.
    k64f xDifference = ((k64f)width * xScale - (k64f)window.width) / 2.0 + ((k64f)x - (k64f)window.x);
    k64f yDifference = ((k64f)height * yScale - (k64f)window.height) / 2.0 + ((k64f)y - (k64f)window.y);

    ApplyAxis(camera->xCenterCoeffs, camera->xResCoeffs, xDifference, xScale);
    ApplyAxis(camera->yCenterCoeffs, camera->yResCoeffs, yDifference, yScale);
    return kOK;
}
