/*
 * Plays MP3 bytes by writing them to a temporary file and loading that into the object's own
 * graph. Prepare does this and sets levels and duration, PerFrame then follows the timeline, and
 * Release closes the graph before it deletes the file.
 */
#include "host/audio/Mp3Sound.h"

#include "core/resources/TempFolder.h"
#include "host/Settings.h"
#include "host/audio/Levels.h"

void LW_MP3_Constructor::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadBlob(file);
    LW_Sound_Ctrl::ReadRecord(archive, archive.ReadHead());
}

void LW_MP3_Constructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteBlob(file);
    LW_Sound_Ctrl::Save(archive);
}

void LW_MP3_Constructor::Prepare()
{
    Release();
    const SharedBytes bytes = file.bytes.empty() ? ReadDocumentFile(file.fileName) : file.bytes;
    if (!bytes.empty() && graph_.Open())
        tempPath_ = TempFolder::OfProcess().Write(file.fileName, bytes);

    if (!tempPath_.empty() && graph_.Load(tempPath_)) {
        // The graph does not play through the primary buffer, so muting that would not silence it.
        graph_.SetVolume(Attenuation(volume.value, kGraphLevelStep, ReadSoundSettings().mute));
        graph_.SetBalance(Pan(balance.value, kGraphLevelStep));
    }

    constexpr int64_t kUnitsPerSecond = 10'000'000;
    // The division comes first, so only whole seconds count: 37,000,000 units give 3 and then 300
    // hundredths. Without a loaded file the result is 0.
    SetDuration(static_cast<unsigned>(graph_.Duration() / kUnitsPerSecond * 100));
}

void LW_MP3_Constructor::PerFrame(float)
{
    const TimingState state = timing.Current().State();
    if (graph_.IsStopped()) {
        if (state == TimingState::Shown)
            graph_.PlayFromStart();
    } else if (state == TimingState::Hidden || graph_.IsAtEnd()) {
        // Stopping at the end is also what makes the sound loop: a later frame finds the graph
        // stopped and, if still shown, plays it from the start.
        Stop();
    }
}

void LW_MP3_Constructor::Release()
{
    // The graph keeps the file open.
    graph_.Close();
    if (!tempPath_.empty())
        DeleteFileW(std::exchange(tempPath_, {}).c_str());
}
