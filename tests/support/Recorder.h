/*
 * Observes the given parameter from construction on, so each OnChange it sends raises the tally
 * and replaces the remembered sender.
 */
#pragma once

#include "core/params/MediaParam.h"

/// Counts the notifications of a parameter.
struct Recorder : MediaControlT<MediaParam> {
    explicit Recorder(MediaParam& param) { Observe(&param); }

    void OnChange(MediaControl* sender) override
    {
        ++calls;
        lastSender = sender;
    }

    int calls = 0;
    MediaControl* lastSender = nullptr;
};
