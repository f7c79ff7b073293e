/*
 * Forwards each call to the matching class's create function, whose specific pointer converts to
 * the common layer type, keeping those classes' headers out of the callers' includes.
 */
#include "ModeLauncher.h"

#include "IPadMeleeMultiGame.h"
#include "NewTutorial.h"
#include "OnePlayerMultiGame.h"
#include "TwoPlayerMultiGame.h"

engine::RefPtr<engine::Layer> createTutorialMode() {
    return NewTutorial::create();
}

engine::RefPtr<engine::Layer> createChallengeMode() {
    return OnePlayerMultiGame::create();
}

engine::RefPtr<engine::Layer> createTwoPlayerMode() {
    return TwoPlayerMultiGame::create();
}

engine::RefPtr<engine::Layer> createPartyMode() {
    return IPadMeleeMultiGame::create();
}
