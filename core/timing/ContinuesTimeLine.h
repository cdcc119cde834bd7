/*
 * Never leaves the base class's initial state, Shown at visibility 1, because it overrides neither
 * Update nor Reset.
 */
#pragma once

#include "core/timing/Timing.h"

/// Always shown.
class QMI_ContinuesTimeLine final : public QMI_Timing {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ContinuesTimeLine";

    void ReadRecord(IOF_Archive& archive, int /*version*/) { archive.ReadHead(); }
    void Save(IOF_Archive& archive) const override
    {
        archive.WriteHead(kClassName, 1);
        QMI_Timing::Save(archive);
    }
};
