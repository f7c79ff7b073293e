#pragma once

#include "engine/Layer.h"

// One factory per play mode, so the menu can start a mode without knowing
// its class. Each returns the mode's initialised layer, ready for a scene.
engine::RefPtr<engine::Layer> createTutorialMode();
engine::RefPtr<engine::Layer> createChallengeMode();
engine::RefPtr<engine::Layer> createTwoPlayerMode();
engine::RefPtr<engine::Layer> createPartyMode();
