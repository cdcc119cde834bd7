#pragma once

#include "core/resources/DocResManager.h"
#include "core/scene/SlideShow.h"

/// The id of the scene document among the program's media resources.
constexpr int kSceneResourceId = 107;

/// A whole document; LW_SlideShow_Light::LoadFromResource and LoadFromMemory read one.
struct SceneDocument {
    /// Reads the top level and stops after the resource manager's record.
    static SceneDocument Read(ResourceBuffer& buffer);
    void Save(IOF_Archive& archive) const;

    /// Around a device reset.
    void OnLostDevice();
    void OnResetDevice();

    // In this order: the scene borrows from the manager and goes first.
    std::unique_ptr<LW_DocResManager> resources;
    std::unique_ptr<LW_SlideShow_Light> root;
};
