#pragma once

// Strict attribute reading shared by our XML formats: an absent attribute
// takes its default, a present but malformed one is remembered as the
// element's problem.

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/resources/keyframe_ease.h"

namespace engine::xml {

// The largest magnitude a whole-number attribute may have, well inside an
// int; a larger one is malformed.
inline constexpr long kLargestInteger = 1000000000L;

class Attributes {
 public:
  explicit Attributes(pugi::xml_node node) : node_(node) {}

  bool has(const char* name) const { return static_cast<bool>(node_.attribute(name)); }
  std::string text(const char* name, const char* fallback = "") const {
    pugi::xml_attribute attr = node_.attribute(name);
    return attr ? attr.value() : fallback;
  }

  float number(const char* name, float fallback) {
    pugi::xml_attribute attr = node_.attribute(name);
    if (!attr) {
      return fallback;
    }
    const char* s = attr.value();
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(s, &end);
    if (end == s || *end != '\0' || errno != 0 || !std::isfinite(value)) {
      return bad(name, fallback);
    }
    return value;
  }

  int integer(const char* name, int fallback) {
    pugi::xml_attribute attr = node_.attribute(name);
    if (!attr) {
      return fallback;
    }
    const char* s = attr.value();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno != 0 || value < -kLargestInteger || value > kLargestInteger) {
      return bad(name, fallback);
    }
    return static_cast<int>(value);
  }

  bool flag(const char* name, bool fallback) {
    pugi::xml_attribute attr = node_.attribute(name);
    if (!attr) {
      return fallback;
    }
    if (std::strcmp(attr.value(), "true") == 0) {
      return true;
    }
    if (std::strcmp(attr.value(), "false") == 0) {
      return false;
    }
    return bad(name, fallback);
  }

  KeyEase ease() {
    static const struct {
      const char* name;
      KeyEase ease;
    } kNames[] = {{"linear", KeyEase::Linear}, {"in", KeyEase::In}, {"out", KeyEase::Out},
                  {"inOut", KeyEase::InOut}, {"step", KeyEase::Step}};
    std::string value = text("ease", "linear");
    for (const auto& entry : kNames) {
      if (value == entry.name) {
        return entry.ease;
      }
    }
    return bad("ease", KeyEase::Linear);
  }

  // Marks an attribute bad for a reason found by the caller.
  void reject(const char* name, const std::string& why) {
    if (problem_.empty()) {
      problem_ = where() + ": attribute \"" + name + "\" " + why;
    }
  }

  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }

 private:
  template <class T>
  T bad(const char* name, T fallback) {
    reject(name, "is malformed (\"" + std::string(node_.attribute(name).value()) + "\")");
    return fallback;
  }

  std::string where() const {
    std::string out = std::string("<") + node_.name();
    if (node_.attribute("name")) {
      out += std::string(" name=\"") + node_.attribute("name").value() + "\"";
    }
    return out + ">";
  }

  pugi::xml_node node_;
  std::string problem_;
};

// "malformed XML at byte N (description)" for a failed parse.
inline std::string parseProblem(const pugi::xml_parse_result& result) {
  return "malformed XML at byte " + std::to_string(result.offset) + " (" + result.description() + ")";
}

}  // namespace engine::xml
