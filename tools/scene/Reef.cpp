// Under the sea, on a reef.
#include "tools/scene/SceneBuilder.h"

void AddReef(SceneBuilder&)
{
}
