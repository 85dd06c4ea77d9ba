// The measurement XML and CSV of one frame, built in memory, and the unused stamp XML writer.
#include <RoBridge/RoBridgeUtils.h>

#include <cstdio>

namespace
{
// Flushes after each line so the text reaches the memory at once; Measurement_SaveCsvStop does no
// final flush.
kStatus WriteLine(kSerializer serializer, const kChar* line)
{
    kStatus status = kSerializer_WriteCharArray(serializer, line, kStrLength(line));
    if (kSuccess(status))
        status = kSerializer_Flush(serializer);
    return status;
}
} // namespace

// With useMemory the path is ignored and the caller receives a new memory object to own, or null
// after a failure. Without it the document goes to the path and dataMemory is not touched.
kStatus RoBridgeXml_Write(kXml xml, kBool useMemory, const kChar* fullPathName, kMemory* dataMemory)
{
    if (!useMemory)
        return kXml_Save(xml, fullPathName);

    *dataMemory = kNULL;
    kStatus status = kMemory_Construct(dataMemory, kNULL);
    if (kSuccess(status))
        status = kXml_Write(xml, *dataMemory);
    if (!kSuccess(status))
    {
        kObject_Destroy(*dataMemory);
        *dataMemory = kNULL;
    }
    return status;
}

// Always kOK: a failure shows only as a null document, which Measurement_Save and
// Measurement_SaveStop accept and skip. The frame then simply has no XML.
kStatus Measurement_SaveStart(kXml* measurementXml)
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    *measurementXml = kNULL;
    if (!kSuccess(kXml_Construct(&xml, kNULL)))
        return kOK;
    if (!kSuccess(kXml_AddItem(xml, kNULL, "Root", &root)))
    {
        kObject_Destroy(xml);
        return kOK;
    }
    *measurementXml = xml;
    return kOK;
}

// Adds one "Measurement" item under the root, its children in the order ID, Value, Decision. The
// value is written as given, not in the thousandths of the field-bus record.
kStatus Measurement_Save(kXml measurementXml, k32u id, k64f value, k8u decision)
{
    kXmlItem item = kNULL;

    if (!measurementXml)
        return kOK;

    // A failing step leaves this entry incomplete; the document goes on.
    if (kSuccess(kXml_AddItem(measurementXml, kXml_Root(measurementXml), "Measurement", &item)) &&
        kSuccess(kXml_SetChild32u(measurementXml, item, "ID", id)) &&
        kSuccess(kXml_SetChild64f(measurementXml, item, "Value", value)))
        kXml_SetChild32u(measurementXml, item, "Decision", decision);
    return kOK;
}

kStatus Measurement_SaveStop(kXml measurementXml, kBool useMemory, const kChar* fullPathName, kMemory* dataMemory)
{
    // Gives kOK without setting dataMemory, so the caller must set it to null beforehand to tell
    // that nothing was produced.
    if (!measurementXml)
        return kOK;

    // The document is destroyed only after a successful write; after a failure it still belongs to
    // the caller.
    kStatus status = RoBridgeXml_Write(measurementXml, useMemory, fullPathName, dataMemory);
    if (!kSuccess(status))
        return status;
    kObject_Destroy(measurementXml);
    return kOK;
}

// On success the caller holds two objects, the memory and the serializer that writes into it. On a
// failed construction the memory is released and its pointer is null again.
kStatus Measurement_SaveCsvStart(kMemory* dataMemory, kSerializer* serializer)
{
    kChar header[256];

    *dataMemory = kNULL;
    *serializer = kNULL;
    kStatus status = kMemory_Construct(dataMemory, kNULL);
    if (!kSuccess(status))
        return status;
    status = kSerializer_Construct(serializer, *dataMemory, kNULL, kNULL);
    if (!kSuccess(status))
    {
        kObject_Destroy(*dataMemory);
        *dataMemory = kNULL;
        return status;
    }
    kStrCopy(header, sizeof(header), "ID,Value,Decision\n");
    // The status is dropped, so kOK means that the objects exist, not that the header was written.
    WriteLine(*serializer, header);
    return kOK;
}

kStatus Measurement_SaveCsv(kSerializer serializer, k32u id, k64f value, k8u decision)
{
    // Room for the longest "%f" of a double (a sign and 309 digits before the point).
    kChar line[400];

    if (!serializer)
        return kOK;

    // Id 3, value 1.5 and decision 1 give "3,1.500000,1". The longest line, with a ten-digit id,
    // 317 characters of value and a three-digit decision, takes 334 bytes with its terminator.
    snprintf(line, sizeof(line), "%u,%f,%d\n", id, value, (k32s)decision);
    WriteLine(serializer, line);
    return kOK;
}

// Nothing is left to finish, as each line was flushed when written; releasing the serializer and
// the memory is up to the caller.
kStatus Measurement_SaveCsvStop(const kChar*, kMemory*)
{
    return kOK;
}

kStatus Stamp_Save(const RoStamp* stamp, kBool useMemory, const kChar* fullPathName, kMemory* dataMemory)
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    kStatus status = kXml_Construct(&xml, kNULL);
    if (!kSuccess(status))
        return status;

    // The chain stops at the first failing step and status keeps that step's error; the document
    // is written only when every field was added.
    if (kSuccess(status = kXml_AddItem(xml, kNULL, "Root", &root)) &&
        kSuccess(status = kXml_SetChild64u(xml, root, "FrameIndex", stamp->frameIndex)) &&
        kSuccess(status = kXml_SetChild64u(xml, root, "Timestamp", stamp->timestamp)) &&
        kSuccess(status = kXml_SetChild64s(xml, root, "Encoder", stamp->encoder)) &&
        kSuccess(status = kXml_SetChild64s(xml, root, "EncoderAtz", stamp->encoderAtZ)) &&
        kSuccess(status = kXml_SetChild64u(xml, root, "Status", stamp->status)) &&
        kSuccess(status = kXml_SetChild32u(xml, root, "ID", stamp->id)) &&
        kSuccess(status = kXml_SetChild64u(xml, root, "PtpTime", stamp->ptpTime)))
        status = RoBridgeXml_Write(xml, useMemory, fullPathName, dataMemory);

    // Reached on success and failure alike, since the written output does not need the document
    // any more.
    kObject_Destroy(xml);
    return status;
}

// Writes the characters without the terminator and does not flush. A failure stops at once,
// leaving the characters before it already written; empty text writes nothing and gives kOK.
kStatus kSerializer_WriteText_Bridge(kSerializer serializer, const kChar* text)
{
    for (const kChar* c = text; *c; ++c)
    {
        kStatus status = kSerializer_WriteChar(serializer, *c);
        if (!kSuccess(status))
            return status;
    }
    return kOK;
}
