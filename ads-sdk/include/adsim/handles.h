#pragma once

// Opaque handles of the host platform. The SDK keeps them and never looks
// inside.

namespace adsim {

/// The host platform's environment (a virtual machine's, on a phone).
struct EnvironmentHandle {
    void* opaque = nullptr;
};

/// The host's window or activity that ads are shown over. Requests given an
/// empty one fail with kInvalidRequest.
struct HostHandle {
    void* opaque = nullptr;
    bool valid() const { return opaque != nullptr; }
};

}  // namespace adsim
