#include "core/document/ReaderRegistry.h"

void RegisterParticleReaders(ReaderRegistries&) {}
