// The screens work replaces these with the result panel and the overlays.
#include "app/data_stub.h"

void DataStub::showStage(StageType type, bool) {
    lastOutcome = static_cast<int>(type);
    paused = true;
    stopMusic();
}

void DataStub::gamePause(bool withSound) {
    paused = true;
    stopMusic();
    if (withSound) playSound("Pause On");
}

void DataStub::gameResume() {
    paused = false;
    playSound("Pause Off");
    playCurrentLevelMusic();
}

void DataStub::showRevive() {}

void DataStub::revivePlayer() {}
