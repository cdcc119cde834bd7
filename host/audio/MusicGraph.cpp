/*
 * Loads a file before setting its volume, because the graph ignores levels while it holds none.
 */
#include "host/audio/MusicGraph.h"

#include "host/audio/Levels.h"

void MusicGraph::PlayMusicFile(const qmi_string& path, const SoundSettings& sound)
{
    graph_.Load(path);
    ApplyMusicVolume(sound);
    graph_.PlayFromStart();
}

void MusicGraph::ApplyMusicVolume(const SoundSettings& sound)
{
    graph_.SetVolume(Attenuation(sound.volume, kGraphLevelStep, sound.mute));
}
