# The ads configuration of the build, given to the ads SDK: the application
# id, the interstitial and rewarded-video ad-unit ids and the four test
# devices. The defaults are placeholders; set the published ids when
# packaging. Included by src/CMakeLists.txt once quarn_game exists.
set(QUARN_ADS_APP_ID "quarn-app-00000000" CACHE STRING "Ads application id")
set(QUARN_ADS_INTERSTITIAL_UNIT "quarn-interstitial-0000" CACHE STRING "Interstitial ad-unit id")
set(QUARN_ADS_REWARDED_UNIT "quarn-rewarded-0000" CACHE STRING "Rewarded-video ad-unit id")
set(QUARN_ADS_TEST_DEVICE_1 "quarn-test-device-1" CACHE STRING "Ads test device 1")
set(QUARN_ADS_TEST_DEVICE_2 "quarn-test-device-2" CACHE STRING "Ads test device 2")
set(QUARN_ADS_TEST_DEVICE_3 "quarn-test-device-3" CACHE STRING "Ads test device 3")
set(QUARN_ADS_TEST_DEVICE_4 "quarn-test-device-4" CACHE STRING "Ads test device 4")

set(_quarn_ads_settings QUARN_ADS_APP_ID QUARN_ADS_INTERSTITIAL_UNIT QUARN_ADS_REWARDED_UNIT
    QUARN_ADS_TEST_DEVICE_1 QUARN_ADS_TEST_DEVICE_2 QUARN_ADS_TEST_DEVICE_3 QUARN_ADS_TEST_DEVICE_4)
foreach(setting IN LISTS _quarn_ads_settings)
  # They become C string literals.
  if("${${setting}}" STREQUAL "" OR NOT "${${setting}}" MATCHES "^[^\"\\\\]+$")
    message(FATAL_ERROR "${setting} must be a non-empty id without quotes or backslashes, not \"${${setting}}\"")
  endif()
  target_compile_definitions(quarn_game PRIVATE ${setting}="${${setting}}")
endforeach()
