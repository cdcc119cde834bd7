/*
 * Registers the MP3 and WAV constructors with the object registry it is given.
 */
#include "core/document/ReaderRegistry.h"
#include "host/audio/Mp3Sound.h"
#include "host/audio/WavSound.h"

void RegisterHostReaders(ReaderRegistries& registries)
{
    registries.objects.Register<LW_MP3_Constructor>();
    registries.objects.Register<LW_WAV_Constructor>();
}
