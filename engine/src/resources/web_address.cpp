/*
 * Opens web addresses through one launcher function shared by the whole program and installed with
 * setWebAddressLauncher. openWebAddress checks the address first, then that a launcher is set; if
 * either fails it logs a warning and returns false, otherwise it returns the launcher's own
 * result.
 */
#include "engine/resources/web_address.h"

#include <cctype>
#include <utility>

#include "engine/resources/resource_log.h"

namespace engine {
namespace {

// A static local is built on first use, so a launcher can be installed even during static
// initialisation.
WebAddressLauncher& launcher() {
  static WebAddressLauncher installed;
  return installed;
}

// The prefix must be lower case, since only the text is lowered.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size() ||
        std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isOpenableWebAddress(const std::string& address) {
  size_t hostStart = 0;
  if (startsWithNoCase(address, "https://")) {
    hostStart = 8;
  } else if (startsWithNoCase(address, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (hostStart >= address.size() || address[hostStart] == '/') {
    return false;
  }
  for (unsigned char c : address) {
    // A launcher may pass the text to a shell or an intent: nothing that
    // could end or extend the argument.
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') {
      return false;
    }
  }
  return true;
}

bool openWebAddress(const std::string& address) {
  if (!isOpenableWebAddress(address)) {
    logResourceWarning("refused to open \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  if (!launcher()) {
    logResourceWarning("cannot open " + address + ": no browser launcher on this platform");
    return false;
  }
  return launcher()(address);
}

void setWebAddressLauncher(WebAddressLauncher launcherFunction) { launcher() = std::move(launcherFunction); }

}  // namespace engine
