#pragma once

// Everything the game uses of the engine.
#include "Audio.h"
#include "Director.h"
#include "Geometry.h"
#include "Layer.h"
#include "Node.h"
#include "Platform.h"
#include "Ref.h"
#include "RenderTexture.h"
#include "Renderer.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"
#include "Texture.h"
#include "Touch.h"
