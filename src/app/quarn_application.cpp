#include "app/quarn_application.h"

#include "ads/ads_application.h"
#include "ads/noti_layer.h"
#include "app/data_stub.h"
#include "app/design_resolution.h"
#include "app/first_scene.h"
#include "app/player_settings.h"
#include "engine/resources/armature.h"
#include "engine/resources/audio_engine.h"
#include "engine/resources/file_access.h"
#include "engine/resources/texture_archive.h"
#include "engine/scene.h"
#include "engine/scene_director.h"
#include "engine/verbose.h"
#include "engine/window_mode.h"

namespace {

constexpr double kFrameIntervalSeconds = 1.0 / 60.0;
// Searched after the resource root itself.
const char* const kResourceSearchPath = "res";

std::unique_ptr<QuarnApplication>& owner() {
    static std::unique_ptr<QuarnApplication> app;
    return app;
}

}  // namespace

void applyDesignResolution(const engine::Size& framePixels) {
    engine::SceneDirector::instance()->setDesignResolution(designResolutionFor(framePixels),
                                                           engine::ResolutionPolicy::NoBorder);
}

void followWindowShape(const engine::Size& framePixels) {
    applyDesignResolution(framePixels);
    engine::SceneDirector::instance()->inputDispatcher().dispatchCustomEvent(kViewChangedEvent);
}

QuarnApplication::QuarnApplication(int firstLevel) : firstLevel_(firstLevel) {}

QuarnApplication::~QuarnApplication() { engine::AudioEngine::instance().end(); }

engine::ContextAttributes QuarnApplication::contextAttributes() {
    engine::ContextAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    attributes.multisampling = false;
    return attributes;
}

bool QuarnApplication::onLaunched() {
    // The platform has opened the window (the view) before calling us.
    engine::SceneDirector* director = engine::SceneDirector::instance();
    director->setFrameInterval(kFrameIntervalSeconds);
    // Before any design resolution the visible size is the window's size.
    const engine::Size screen = director->frameSize();
    engine::TextureArchiveReader::instance().setKeyPart(0, engine::buildTextureKeyPart(0));
    applyDesignResolution(screen);

    DataStub::getInstance();
    engine::traceStartUp("sheets and armatures");
    // The player's last choice of full screen (F11 too) holds until changed.
    // Read only now: the platform has installed the save folder it prefers.
    if (PlayerSettings::fullScreen()) engine::setFullscreen(true);
    engine::FileAccess::instance().appendSearchPath(kResourceSearchPath);

    setAdsApplication(createAdsApplication());
    // Null when the ad service cannot be made: the game runs without ads.
    director->setNotificationNode(NotiLayer::create());
    engine::traceStartUp("ads");
    director->runScene(createFirstScene(firstLevel_));
    engine::traceStartUp("first scene");
    return true;
}

void QuarnApplication::onFirstFrameShown() { engine::ArmatureLibrary::instance().registerDeclared(); }

void QuarnApplication::onEnterBackground() {
    engine::SceneDirector::instance()->stopAnimation();
    engine::AudioEngine::instance().pauseAll();
}

void QuarnApplication::onEnterForeground() {
    engine::SceneDirector::instance()->startAnimation();
    engine::AudioEngine::instance().resumeAll();
}

QuarnApplication* QuarnApplication::install(std::unique_ptr<QuarnApplication> app) {
    owner() = std::move(app);
    return owner().get();
}

QuarnApplication* QuarnApplication::installed() { return owner().get(); }
