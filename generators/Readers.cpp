#include "core/document/ReaderRegistry.h"

void RegisterGeneratorReaders(ReaderRegistries&) {}
