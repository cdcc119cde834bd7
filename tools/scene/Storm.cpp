// A storm held in a glass ball.
#include "tools/scene/SceneBuilder.h"

void AddStorm(SceneBuilder&)
{
}
