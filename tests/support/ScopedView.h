#pragma once

#include "core/resources/DocResManager.h"

/// A resource manager of its own with a view of the given size, current while this lives.
class ScopedView {
public:
    ScopedView(int width, int height) : previous_(TlsDocResManager.Get())
    {
        resources.viewport.width = width;
        resources.viewport.height = height;
        TlsDocResManager.Set(&resources);
    }
    ScopedView(const ScopedView&) = delete;
    ScopedView& operator=(const ScopedView&) = delete;
    ~ScopedView() { TlsDocResManager.Set(previous_); }

    LW_DocResManager resources;

private:
    LW_DocResManager* previous_;
};

/// No resource manager current while this lives.
class ScopedNoResources {
public:
    ScopedNoResources() : previous_(TlsDocResManager.Get()) { TlsDocResManager.Set(nullptr); }
    ScopedNoResources(const ScopedNoResources&) = delete;
    ScopedNoResources& operator=(const ScopedNoResources&) = delete;
    ~ScopedNoResources() { TlsDocResManager.Set(previous_); }

private:
    LW_DocResManager* previous_;
};
