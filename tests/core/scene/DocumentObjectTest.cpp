/*
 * Reads records of older and current versions and compares the bytes written back with the newest
 * layout, then checks how runtime objects take and register their GUIDs. Legacy and Newest build
 * the input and the expected output by hand, and Upgraded runs the code between them.
 */
#include "core/timing/TimeLineControl.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestObject.h"

namespace {

constexpr const char* kGuid = "{00000001-0002-0003-0405-060708090A0B}";

/// Reads a base record and writes it again in the newest version.
std::vector<uint8_t> Upgraded(const Bytes& record)
{
    TestObject object;
    // The qualified calls keep to the base class record, so nothing that TestObject adds gets into
    // the bytes.
    ReadAll(record, [&](IOF_Archive& archive) {
        object.LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
    });
    // Written from a copy, so a field that copying loses would show up in the comparison.
    return Written([&](IOF_Archive& archive) { TestObject(object).LW_ABObj_Constructor::Save(archive); });
}

Bytes Newest(int percent, const char* guid, int kind, int mode, int flags, const Bytes& timeline)
{
    Bytes bytes = Bytes()
                      .Head("LW_ABObj_Constructor", 4)
                      .Text("n")
                      .Int({percent})
                      .Head("QMI_RenderObjData", 1)
                      .Text(guid);
    return bytes.Head("QMI_SmartTiming", 1).Int({kind, mode, flags}).Raw(timeline).Head("QMI_Timing", 1);
}

Bytes Legacy(int version, int type)
{
    Bytes bytes = Bytes().Head("LW_TimeLineControl", version).Int({type, 2}).Int({10, 20, 30, 40, 50, 60});
    bytes.Int({1}).Float({1, 4, 2, 3});
    // Version 1 stores no period, which is why it reads as 1000 below, while version 2 gives its
    // 700.
    return version >= 2 ? bytes.Int({700}) : bytes;
}

TEST(DocumentObject, EveryVersionReadsAsTheNewest)
{
    const Bytes continuous = Bytes().Head("QMI_ContinuesTimeLine", 1);
    const Bytes random = Bytes().Head("QMI_RandomTimeLine", 1).Int({10, 20, 30, 40, 50, 60});
    const auto manual = [](int period) {
        return Bytes(Bytes().Head("QMI_ManualTimeLine", 1).Int({period, 1}).Float({1, 4, 2, 3}));
    };
    const auto old = [](int version) {
        return Bytes(Bytes().Head("LW_ABObj_Constructor", version).Text("n"));
    };

    // What a version lacks takes a default: percent is 100 before version 3, and version 1 has no
    // timing at all and reads as mode 0. Type 9 matches no timeline, so it keeps its number but
    // gets a continuous one.
    const std::pair<Bytes, Bytes> cases[] = {
        {old(1), Newest(100, kNullGuidText, 0, 0, 0, continuous)},
        {old(2).Raw(Legacy(1, 0)), Newest(100, kNullGuidText, 0, 2, 0, continuous)},
        {old(2).Raw(Legacy(1, 2)), Newest(100, kNullGuidText, 2, 2, 0, manual(1000))},
        {old(3).Int({55}).Raw(Legacy(2, 1)), Newest(55, kNullGuidText, 1, 2, 0, random)},
        {old(3).Int({55}).Raw(Legacy(2, 2)), Newest(55, kNullGuidText, 2, 2, 0, manual(700))},
        {old(3).Int({55}).Raw(Legacy(2, 9)), Newest(55, kNullGuidText, 9, 2, 0, continuous)},
        {Newest(7, kGuid, 1, 2, 0x21, random), Newest(7, kGuid, 1, 2, 0x21, random)}};
    for (int i = 0; const auto& [stored, expected] : cases)
        EXPECT_EQ(Upgraded(stored), expected) << "case " << i++;

    EXPECT_EQ(Saved(*Loaded<LW_TimeLineControl>(Legacy(2, 1))), Legacy(2, 1));
}

TEST(RuntimeObject, KeepsAStoredGuidAndDrawsOneOtherwise)
{
    TestObject object;
    EXPECT_FALSE(object.CreateRenderObject()->Document().guid == GUID{});
    object.guid = IID_IUnknown;
    EXPECT_TRUE(object.CreateRenderObject()->Document().guid == IID_IUnknown);
    // The stored GUID is still set, yet must not be used.
    object.keepGuid = false;
    EXPECT_FALSE(object.CreateRenderObject()->Document().guid == IID_IUnknown);
}

TEST(RuntimeObject, TheLastOneWithAGuidIsRegisteredUntilItGoesItself)
{
    TestObject object;
    object.guid = IID_IUnknown;
    auto first = object.CreateRenderObject();
    auto second = object.CreateRenderObject();
    // The second object has taken over the entry, so the end of the first must leave it alone.
    first.reset();
    EXPECT_EQ(RenderObjectRegistry::Find(object.guid), second.get());
    second.reset();
    EXPECT_EQ(RenderObjectRegistry::Find(object.guid), nullptr);
}

} // namespace
