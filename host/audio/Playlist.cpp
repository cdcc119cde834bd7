/*
 * Advances when a file completes and wraps by remainder: with 3 files next_ goes 0, 1, 2, 0.
 */
#include "host/audio/Playlist.h"

#include <evcode.h>

void Playlist::Start()
{
    next_ = 0;
    PlayNext();
}

void Playlist::OnMusicEvent(long code)
{
    if (code != EC_COMPLETE)
        return;
    // Rewinding spares a lone file the reload.
    if (paths_.size() == 1)
        output_.RewindMusic();
    else
        PlayNext();
}

void Playlist::PlayNext()
{
    if (paths_.empty())
        return;
    const qmi_string& path = paths_[next_];
    next_ = (next_ + 1) % paths_.size();
    output_.PlayMusicFile(path, ReadSoundSettings());
}
