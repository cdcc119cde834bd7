#include "core/document/ReaderRegistry.h"

void RegisterEffectReaders(ReaderRegistries&) {}
