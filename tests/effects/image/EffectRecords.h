#pragma once

#include "tests/support/Bytes.h"

// The base records of the image effects as their tables lay them out, for effects read from them.

/// An image-effect record with a null mask GUID, no region and the given speed value and link.
inline Bytes EffectRecordBytes(unsigned speed = 1, std::string_view link = "", int64_t id = 0)
{
    Bytes bytes = Bytes().Head("LW_FX_Constructor", 4).Int({speed, 0}).Text(kNullGuidText).Text("").Hex("01");
    bytes.Link(link, id).Int({50}).Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0, 0});
    return bytes.DefaultObjectBase();
}

/// The central record with its head.
inline Bytes CentralRecordBytes(float x, float y, const Bytes& effect = EffectRecordBytes())
{
    return Bytes().Head("LW_CentralBased", 1).Float({x, y, 0}).Raw(effect);
}

/// The line record with its head: the centre inline.
inline Bytes LineRecordBytes(unsigned angle, float x, float y, const Bytes& effect = EffectRecordBytes())
{
    return Bytes().Head("LW_LineBased", 1).Int({angle}).Float({x, y, 0}).Raw(effect);
}

/// Reads the whole record into a new object, which it must consume, and checks that the object writes it
/// back as it was.
template <class T>
std::unique_ptr<T> RoundTrip(const Bytes& record)
{
    std::unique_ptr<T> object = Loaded<T>(record);
    EXPECT_EQ(Saved(*object), record) << "written back";
    return object;
}
