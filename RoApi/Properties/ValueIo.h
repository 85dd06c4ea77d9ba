// How a value node hands its content to a serializer and takes it back: a value writes itself to an
// IValueWriter and reads itself from an IValueReader, either as one value or as a list between
// BeginArray and EndArray.
#ifndef RO_API_PROPERTIES_VALUE_IO_H
#define RO_API_PROPERTIES_VALUE_IO_H

#include <cstdint>
#include <string>

namespace Ro::Properties
{
/*
 * Receives a value. Outside a list each write sets the value; between BeginArray and EndArray each write
 * appends one element of a list.
 */
class IValueWriter
{
public:
    virtual ~IValueWriter() = default;
    virtual void WriteInt32(int32_t value) = 0;
    virtual void WriteUInt32(uint32_t value) = 0;
    virtual void WriteInt64(int64_t value) = 0;
    virtual void WriteUInt64(uint64_t value) = 0;
    virtual void WriteDouble(double value) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteString(const char* value) = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
};

/*
 * Gives a value. Each read returns the value; after BeginArray, every NextItem that returns true moves to
 * the next element of a list, which the following read returns. The unsigned reads come before the signed
 * ones here (the writer has them the other way round).
 */
class IValueReader
{
public:
    virtual ~IValueReader() = default;
    virtual uint32_t ReadUInt32() = 0;
    virtual int32_t ReadInt32() = 0;
    virtual uint64_t ReadUInt64() = 0;
    virtual int64_t ReadInt64() = 0;
    virtual double ReadDouble() = 0;
    virtual bool ReadBool() = 0;
    virtual std::string ReadString() = 0;
    virtual void BeginArray() = 0;
    virtual bool NextItem() = 0;
    virtual void EndArray() = 0;
};

// A value node's own input and output.
class IValueIo
{
public:
    virtual ~IValueIo() = default;
    // The value takes its content from the reader.
    virtual void Read(IValueReader& reader) = 0;
    // The value hands its content to the writer.
    virtual void Write(IValueWriter& writer) const = 0;
};
} // namespace Ro::Properties

#endif
