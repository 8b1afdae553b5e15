#pragma once

// The whole simulated ads SDK.

#include "adsim/ad_request.h"
#include "adsim/card.h"
#include "adsim/errors.h"
#include "adsim/full_screen_ad.h"
#include "adsim/handles.h"
#include "adsim/presentation.h"
#include "adsim/profile.h"
#include "adsim/request_result.h"
#include "adsim/rewarded_video_service.h"
#include "adsim/runtime.h"
