/*
 * Wraps each mode's own create() call and returns the result as a plain engine::Layer, so this one
 * source needs the mode headers and its callers don't.
 */
#include "play/ModeLauncher.h"

#include "play/IPadMeleeMultiGame.h"
#include "play/NewTutorial.h"
#include "play/OnePlayerMultiGame.h"
#include "play/TwoPlayerMultiGame.h"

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
