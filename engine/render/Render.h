#pragma once

// The drawing module: sprites, sorting, the camera, particles, the animator, text, screen capture
// and the SDL backend with its window, which delivers the platform events.

#include "draw/RenderDevice.h"
#include "draw/Renderer2D.h"
#include "draw/Sprite.h"
#include "render/Animator.h"
#include "render/AnimatorController.h"
#include "render/Bitmap.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/Drawable.h"
#include "render/ImageCodec.h"
#include "render/ParticleSystem.h"
#include "render/RecordingRenderer2D.h"
#include "render/RenderSystem.h"
#include "render/SdlRenderer2D.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"
#include "render/Texture.h"
