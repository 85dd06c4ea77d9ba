// The output element: its five children, read and written in order, and the accessors that hand them out.
#include <RoRer/Outputs/RoOutput.h>

#include <RoRer/RoConfig.h>

// Moves the output element between XML and the objects that hold its parts, and answers how many
// outputs of each sort are in use. Registration comes first, because construction looks the type
// up. A read stores the element it was given and then passes each child element to its object. A
// write checks that stored element, adds the children anew and merges it in last. Counts are
// worked out from the children on each call, and the At functions use them as bounds.
kType xxRoOutput_type = kNULL;

namespace
{
// Reads and writes share one signature, so a single table row can carry both directions.
typedef kStatus (*TransferFx)(kObject object, kXml xml, kXmlItem item);

// Rows borrow the object handle; ownership stays with the output record.
struct Child
{
    const kChar* name;
    kObject object;
    TransferFx read;
    TransferFx write;
};

// The children before the digital outputs, in reading and writing order.
void FixedChildren(RoOutputClass* obj, Child (&children)[3])
{
    children[0] = {"Ethernet", obj->ethernet, RoEthernet_Read, RoEthernet_Write};
    children[1] = {"Serial", obj->serial, RoSerial_Read, RoSerial_Write};
    children[2] = {"Analog", obj->analog, RoAnalog_Read, RoAnalog_Write};
}

kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, kObject object, TransferFx read)
{
    kXmlItem child = kXml_Child(xml, item, name);

    // A missing element gives kERROR before the child object is touched.
    return child ? read(object, xml, child) : kERROR;
}

kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, kObject object, TransferFx write)
{
    kXmlItem child = kNULL;

    // The element exists before its content is written, so a failing write leaves it in the
    // document, perhaps partly filled.
    kCheck(kXml_AddItem(xml, item, name, &child));
    return write(object, xml, child);
}

// Runs fx(name, digital) for each digital output with its element name "Digital%u", formatted into a string
// of the output's allocator that lives for the loop.
template <class Fx>
kStatus ForEachDigital(RoOutput output, RoOutputClass* obj, Fx fx)
{
    kString name = kNULL;
    kStatus status = kString_Construct(&name, kNULL, kObject_Alloc(output));

    // Status is tested ahead of the index, so a failed construct skips the loop and a failure on
    // "Digital0" leaves "Digital1" unvisited. Errors are carried in status, not returned at once,
    // so that the name string is still destroyed.
    for (k32u i = 0; kSuccess(status) && i < RO_OUTPUT_DIGITAL_COUNT; ++i)
    {
        status = kString_Setf(name, "Digital%u", i);
        if (kSuccess(status))
            status = fx(kString_Chars(name), obj->digital[i]);
    }
    kObject_Destroy(name);
    return status;
}

// The child of the count and the index condition of an At operation: the assertion hook when it is broken.
kObject CheckedAt(kObject child, kSize index, k32u count)
{
    // With an unused output the count is 0, so even index 0 calls the hook.
    if (index >= count)
        xkCheckIn(__FILE__, kFALSE);
    return child;
}
} // namespace

kStatus xxRoOutput_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoOutput_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoOutput_type, name, xxRoOutput_Base(), xxRoOutput_BaseName(),
                             sizeof(RoOutputClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoOutput_Construct(RoOutput* output, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(output, kTypeOf(RoOutput), allocator, RoOutput_Init, sensor);
}

kStatus RoOutput_Init(RoOutput output, kType type, kObject sensor, kAlloc alloc)
{
    RoOutputClass* obj = xRoOutput_CastRaw(output);

    kCheck(kObject_Init(output, type, alloc));
    // Clearing starts past the base part, which kObject_Init has just filled. Null child handles
    // then mark what is not built yet: if the serial construct fails, only ethernet is set.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoOutputClass) - sizeof(kObjectClass));
    // Borrowed: the release list leaves the sensor out.
    obj->sensor = sensor;

    return xRoClass_InitChecked(output, RoOutput_VRelease, [&]() -> kStatus {
        kCheck(RoEthernet_Construct(&obj->ethernet, sensor, alloc));
        kCheck(RoSerial_Construct(&obj->serial, sensor, alloc));
        kCheck(RoAnalog_Construct(&obj->analog, sensor, alloc));
        kCheck(RoDigital_Construct(&obj->digital[0], sensor, alloc));
        return RoDigital_Construct(&obj->digital[1], sensor, alloc);
    });
}

kStatus RoOutput_VRelease(RoOutput output)
{
    RoOutputClass* obj = xRoOutput_CastRaw(output);

    // Children go before the base; a failure here returns before kObject_VRelease.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(ethernet), RO_DESTROY(serial), RO_DESTROY(analog),
                                  RO_DESTROY(digital[0]), RO_DESTROY(digital[1])}));
    return kObject_VRelease(output);
}

kStatus RoOutput_Read(RoOutput output, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoOutput, output, kERROR_PARAMETER);
    Child children[3];

    // Stored before any child is read, so it stays remembered even when a child then fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    FixedChildren(obj, children);
    for (const Child& child : children)
        kCheck(ReadChild(xml, item, child.name, child.object, child.read));
    return ForEachDigital(output, obj, [&](const kChar* name, RoDigital digital) {
        return ReadChild(xml, item, name, digital, RoDigital_Read);
    });
}

kStatus RoOutput_Write(RoOutput output, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoOutput, output, kERROR_PARAMETER);
    Child children[3];

    kCheck(RoRemembered_RequireCurrent(&obj->remembered, obj->sensor));
    FixedChildren(obj, children);
    for (const Child& child : children)
        kCheck(WriteChild(xml, item, child.name, child.object, child.write));
    kCheck(ForEachDigital(output, obj, [&](const kChar* name, RoDigital digital) {
        return WriteChild(xml, item, name, digital, RoDigital_Write);
    }));
    // Merging comes after all five children are in place; an earlier failure returns without it.
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

k32u RoOutput_EthernetCount(RoOutput output)
{
    RO_OBJ_OR(RoOutput, output, 0);
    return xRoEthernet_CastRaw(obj->ethernet)->outputUsed ? 1 : 0;
}

k32u RoOutput_SerialCount(RoOutput output)
{
    RO_OBJ_OR(RoOutput, output, 0);
    return xRoSerial_CastRaw(obj->serial)->outputUsed ? 1 : 0;
}

k32u RoOutput_AnalogCount(RoOutput output)
{
    RO_OBJ_OR(RoOutput, output, 0);
    return xRoAnalog_CastRaw(obj->analog)->outputUsed ? 1 : 0;
}

k32u RoOutput_DigitalCount(RoOutput output)
{
    RO_OBJ_OR(RoOutput, output, 0);
    k32u count = 0;

    // Gives 0 to 2 and does not tell which one is used: "Digital1" alone gives 1.
    for (RoDigital digital : obj->digital)
        count += xRoDigital_CastRaw(digital)->outputUsed ? 1 : 0;
    return count;
}

RoEthernet RoOutput_EthernetAt(RoOutput output, kSize index)
{
    RO_OBJ_OR(RoOutput, output, kNULL);
    return CheckedAt(obj->ethernet, index, RoOutput_EthernetCount(output));
}

RoSerial RoOutput_SerialAt(RoOutput output, kSize index)
{
    RO_OBJ_OR(RoOutput, output, kNULL);
    return CheckedAt(obj->serial, index, RoOutput_SerialCount(output));
}

RoAnalog RoOutput_AnalogAt(RoOutput output, kSize index)
{
    RO_OBJ_OR(RoOutput, output, kNULL);
    return CheckedAt(obj->analog, index, RoOutput_AnalogCount(output));
}

RoDigital RoOutput_DigitalAt(RoOutput output, kSize index)
{
    RO_OBJ_OR(RoOutput, output, kNULL);
    // The range test keeps the array access within its two entries. With only "Digital1" used the
    // count is 1: index 0 returns "Digital0" without the hook, while index 1 calls the hook and
    // returns "Digital1".
    return CheckedAt(index < RO_OUTPUT_DIGITAL_COUNT ? obj->digital[index] : kNULL, index,
                     RoOutput_DigitalCount(output));
}

// Defines the accessors from the same list that declares them in the header, so a new row there
// serves both.
RO_OUTPUT_ACCESSORS(RO_ACCESSOR_DEFINE)
