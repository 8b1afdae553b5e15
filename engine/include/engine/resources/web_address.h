#pragma once

#include <functional>
#include <string>

namespace engine {

/// Opens an http or https address in the system browser through the launcher
/// the platform backend installed. Anything else (other schemes, blanks or
/// control characters, no host) is refused with a warning. Returns whether the
/// address was handed to the launcher and it reported success.
bool openWebAddress(const std::string& address);

/// True for addresses openWebAddress accepts.
bool isOpenableWebAddress(const std::string& address);

/// Installs the platform's launcher; an empty function removes it.
using WebAddressLauncher = std::function<bool(const std::string& address)>;
void setWebAddressLauncher(WebAddressLauncher launcher);

}  // namespace engine
