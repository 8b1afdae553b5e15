#pragma once

// The whole engine core.

#include "engine/actions.h"
#include "engine/application.h"
#include "engine/clip_node.h"
#include "engine/color_layer.h"
#include "engine/events.h"
#include "engine/frame_animation.h"
#include "engine/geometry.h"
#include "engine/headless.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/resource_hooks.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/shape_node.h"
#include "engine/sprite.h"
#include "engine/text_label.h"
#include "engine/texture.h"
#include "engine/time.h"
