/*
 * Gives each Presentation a fixed lower-case text; a value outside the enumeration, possible
 * through a cast, reads "unknown".
 */
#include "adsim/presentation.h"

namespace adsim {

const char* describe(Presentation presentation) {
    switch (presentation) {
    case Presentation::Hidden: return "hidden";
    case Presentation::CoveringScreen: return "covering the screen";
    case Presentation::VideoStarted: return "video started";
    case Presentation::VideoCompleted: return "video completed";
    }
    return "unknown";
}

}  // namespace adsim
