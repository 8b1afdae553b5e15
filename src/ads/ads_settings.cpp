/*
 * Binds the build's QUARN_ADS_* macros to constants; an undefined macro stops compilation here
 * instead of yielding an empty id.
 */
#include "ads/ads_settings.h"

const char* const kAdsApplicationId = QUARN_ADS_APP_ID;
const char* const kInterstitialAdUnit = QUARN_ADS_INTERSTITIAL_UNIT;
const char* const kRewardedVideoAdUnit = QUARN_ADS_REWARDED_UNIT;
const char* const kTestDeviceIds[kTestDeviceCount] = {QUARN_ADS_TEST_DEVICE_1, QUARN_ADS_TEST_DEVICE_2,
                                                      QUARN_ADS_TEST_DEVICE_3, QUARN_ADS_TEST_DEVICE_4};
