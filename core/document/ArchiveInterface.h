#pragma once

#include "core/Platform.h"
#include "core/resources/FileData.h"

/// The typed slots through which every document class reads and writes itself. All values are little-endian.
class LW_IOF_Virtual {
public:
    virtual ~LW_IOF_Virtual() = default;

    virtual void WriteLinkData(const FileLinkData& value) = 0;
    virtual void WriteBlob(const FileData& value) = 0;
    virtual void WriteString(const qmi_string& value) = 0;
    virtual void WriteInt64(int64_t value) = 0;
    virtual void WriteFloat(float value) = 0;
    virtual void WritePair(POINT value) = 0;
    /// Record versions and element counts; integer fields use WriteInt.
    virtual void WriteCount(int value) = 0;
    virtual void WriteShort(int16_t value) = 0;
    virtual void WriteUInt(unsigned value) = 0;
    virtual void WriteByte(uint8_t value) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteInt(int value) = 0;
    virtual void WriteRaw(size_t count, const void* buffer) = 0;

    virtual void ReadLinkData(FileLinkData& value) = 0;
    virtual void ReadBlob(FileData& value) = 0;
    /// Consumes nothing and yields an empty string.
    virtual void ReadNarrowString(std::string& value) = 0;
    virtual void ReadString(qmi_string& value) = 0;
    virtual void ReadLongLong(int64_t& value) = 0;
    virtual void ReadInt64(int64_t& value) = 0;
    virtual void ReadFloat(float& value) = 0;
    virtual void ReadPair(POINT& value) = 0;
    virtual void ReadCount(int& value) = 0;
    virtual void ReadShort(int16_t& value) = 0;
    virtual void ReadUInt(unsigned& value) = 0;
    virtual void ReadByte(uint8_t& value) = 0;
    virtual void ReadBool(bool& value) = 0;
    virtual void ReadInt(int& value) = 0;
    virtual void ReadRaw(size_t count, void* buffer) = 0;

    /// The bytes left to read, against which counts are checked.
    virtual size_t Remaining() const = 0;
};
