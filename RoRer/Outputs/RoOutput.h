/*
 * RoOutput: the configuration's "Output": the Ethernet, serial and analog outputs and the two digital outputs
 * ("Digital0", "Digital1"), each an owned element object constructed with the output's sensor and allocator.
 *
 * Reading needs all five children (kERROR at the first one missing, the ones before it read); writing adds
 * them in the order Ethernet, Serial, Analog, Digital0, Digital1, then merges the "Output" element last read
 * (its unknown children come back after "Digital1"). A write with no current element (never read, or the
 * sensor's last read had no "Output") is refused with kERROR_STATE and adds nothing.
 *
 * The accessors neither sync nor check the state. Counts come from each child's "used" (1 when absent).
 * RoOutput_DigitalAt takes the position ("Digital0" is 0 whether or not it is used) while its bound is the
 * used count, as the other At operations' bounds are: past it the assertion hook is called, and the output
 * at the position is still returned (null from position 2 on).
 */
#ifndef RO_RER_OUTPUTS_RO_OUTPUT_H
#define RO_RER_OUTPUTS_RO_OUTPUT_H

#include <RoRer/Outputs/RoAnalog.h>
#include <RoRer/Outputs/RoDigital.h>
#include <RoRer/Outputs/RoEthernet.h>
#include <RoRer/Outputs/RoSerial.h>

kBeginHeader()

typedef kObject RoOutput;

#define RO_OUTPUT_DIGITAL_COUNT 2

typedef struct RoOutputClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Output" element last read */
    RoEthernet ethernet;
    RoSerial serial;
    RoDigital digital[RO_OUTPUT_DIGITAL_COUNT];
    RoAnalog analog;
} RoOutputClass;

RO_DECLARE_CLASS(RoOutput, kObject)

/* The output classes, in registration order (children first). */
#define RO_OUTPUT_TYPES(X) X(RoEthernet) X(RoSerial) X(RoAnalog) X(RoDigital) X(RoOutput)

kStatus RoOutput_Construct(RoOutput* output, kObject sensor, kAlloc allocator);
kStatus RoOutput_Init(RoOutput output, kType type, kObject sensor, kAlloc alloc);
kStatus RoOutput_VRelease(RoOutput output);

kStatus RoOutput_Read(RoOutput output, kXml xml, kXmlItem item);
kStatus RoOutput_Write(RoOutput output, kXml xml, kXmlItem item);

k32u RoOutput_EthernetCount(RoOutput output);
k32u RoOutput_SerialCount(RoOutput output);
k32u RoOutput_AnalogCount(RoOutput output);
k32u RoOutput_DigitalCount(RoOutput output);
RoEthernet RoOutput_EthernetAt(RoOutput output, kSize index);
RoSerial RoOutput_SerialAt(RoOutput output, kSize index);
RoAnalog RoOutput_AnalogAt(RoOutput output, kSize index);
RoDigital RoOutput_DigitalAt(RoOutput output, kSize index);

#define RO_OUTPUT_ACCESSORS(X)                                                                                   \
    X(RoOutput, HANDLE, RoOutput_Ethernet, RoEthernet, ethernet)                                                 \
    X(RoOutput, HANDLE, RoOutput_Serial, RoSerial, serial)                                                       \
    X(RoOutput, HANDLE, RoOutput_Analog, RoAnalog, analog)

RO_OUTPUT_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
