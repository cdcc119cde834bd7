/*
 * Steps a float parameter by whole units and reads a counted list of int parameters.
 */
#include "core/params/MediaParamT.h"

#include "core/document/Archive.h"

void QMI_MediaFloat::StepValue(int direction, MediaControl* sender)
{
    // Other directions change nothing. The sender is passed on so that the control that asked for
    // the step is not told of it.
    if (direction == 0)
        SetValue(value + 1.0f, sender);
    else if (direction == 1)
        SetValue(value - 1.0f, sender);
}

void IOF_Archive::ReadIntParamVector(std::vector<MediaParamT<int>>& params)
{
    // Appends to whatever the list already holds.
    for (size_t left = ReadElementCount(); left > 0; --left)
        slots_->ReadInt(params.emplace_back().value);
}
