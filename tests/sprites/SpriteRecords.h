#pragma once

#include "tests/support/Bytes.h"

// Records of the test sprite system, spelled out by hand.

inline Bytes ViewPart(int version)
{
    Bytes bytes =
        Bytes().Head("LW_ViewObjCtrl", version).Int({0, 800, 0, 600, 0, 0}).Float({0, 1, 0, 1}).Hex("00");
    if (version > 1)
        bytes.Int({50});
    return bytes.DefaultObjectBase();
}

/// Count 3, size 40, transparency 40, blend 1, colour 0x00336699, then the five floats.
inline Bytes Head(int version)
{
    Bytes bytes = Bytes().Head("LW_BaseSpriteProp", version).Raw(ViewPart(version < 3 ? 1 : 2)).Int({3});
    if (version < 3)
        bytes.Int({75});
    return bytes.Int({40, 40, 1, 0x336699}).Float({0.5f, 0.25f, 0.75f, 0.5f, 2.0f});
}

inline Bytes Strip(Bytes bytes)
{
    return bytes.Int({2}).Float({1.5f}).Int({4}).Float({2.0f}).Hex("01");
}

inline Bytes Record(int version)
{
    Bytes bytes = Strip(Head(version).Link("sprite.png", 11).Link("", 0));
    if (version >= 4)
        bytes.Int({2});
    if (version >= 5)
        bytes.Int({1, 0});
    if (version >= 6)
        bytes.Int({1});
    if (version >= 7)
        bytes.Int({50});
    return bytes;
}

/// The test system's own part in front of a sprite record: its velocity.
inline Bytes TestSpritesRecord(const Bytes& base)
{
    return Bytes().Head("TestSprites", 1).Float({0, 0, 0}).Raw(base);
}

/// Version 1: three frames of one image, the second image's record, durations 0.1, 0.2, 0.1.
inline Bytes LegacyRecord(ByteSpan frame, const Bytes& second)
{
    Bytes bytes = Head(1).Int({3});
    for (const char* name : {"a.png", "b.png", "c.png"})
        bytes.FileRecord(frame, name);
    bytes.Raw(second);
    return Strip(bytes).Int({3}).Float({0.1f, 0.2f, 0.1f});
}
