// The ads work replaces these with the ad service.
#include "app/data_stub.h"

void DataStub::showFullscreenAds() {}

void DataStub::showRewardVideo() {}

bool DataStub::ifRewardVideoReady() { return false; }
