#include "ads/noti_layer.h"

NotiLayer* NotiLayer::create() { return engine::makeAutoreleased<NotiLayer>(); }

bool NotiLayer::init() { return engine::Layer::init(); }
