#pragma once

#include "core/document/SceneDocument.h"
#include "core/render/PictureLayout.h"
#include "host/audio/Playlist.h"

/// What the application keeps for one render unit, for as long as the unit has its device.
/// Its operations need it to be the current context.
class ScreenContext {
public:
    enum class Stage { Splash, Load, Play };

    explicit ScreenContext(MusicOutput& music) : playlist_(music) {}
    ~ScreenContext();

    /// What the next frame does.
    Stage CurrentStage() const { return stage_; }

    void DrawSplash();
    /// Builds the document's runtime objects and starts its music.
    void LoadScene(SceneDocument document);
    void DrawScene(float applicationTime);
    void OnMusicEvent(long code) { playlist_.OnMusicEvent(code); }

    /// Before a device reset: silences the scene and releases what is in the default pool.
    void Suspend();
    /// After it: restores the scene and starts the playlist over.
    void Resume();

private:
    friend void MakeScreenContextCurrent(ScreenContext* context, IDirect3DDevice9* device);

    void StartSound();
    void SetSlideSoundsActive(bool active);

    Stage stage_ = Stage::Splash;
    TexturedScreenQuad splash_;
    PictureLayout layout_;
    SceneDocument scene_;
    Playlist playlist_;
};

/// Publishes the device, the context's layout and its resource manager for the drawing code; null for none.
void MakeScreenContextCurrent(ScreenContext* context, IDirect3DDevice9* device);
