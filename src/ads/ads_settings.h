#pragma once

// The ads configuration of the build (the CMake cache settings QUARN_ADS_*,
// see ads_settings.cmake): what the game hands the ads SDK.

inline constexpr int kTestDeviceCount = 4;

extern const char* const kAdsApplicationId;
extern const char* const kInterstitialAdUnit;
extern const char* const kRewardedVideoAdUnit;
/// Devices whose ads are marked as test ads; every ad request lists these.
extern const char* const kTestDeviceIds[kTestDeviceCount];
