#include "core/document/ReaderRegistry.h"

void RegisterSpriteReaders(ReaderRegistries&) {}
