#include "engine/resources/resource_log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// The settings writer thread may warn too, so the sink is guarded.
std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

ResourceLogSink& currentSink() {
  static ResourceLogSink sink;
  return sink;
}

}  // namespace

void logResourceWarning(const std::string& message) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (currentSink()) {
    currentSink()(message);
  } else {
    std::fprintf(stderr, "warning: %s\n", message.c_str());
  }
}

ResourceLogSink setResourceLogSink(ResourceLogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

}  // namespace engine
