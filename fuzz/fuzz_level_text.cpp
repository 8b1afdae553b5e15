// Level files: the chunk exchange, Base64 and the zero-terminated document.
// A text that decodes must encode back to a text that decodes to the same
// document.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "level/level_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    std::string document, error;
    if (!quarn::level::decodeLevelText(text, document, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (document.find('\0') != std::string::npos) std::abort();

    std::string again, reencoded;
    if (!quarn::level::encodeLevelText(document, reencoded, error)) return 0;  // too short for the chunks
    if (!quarn::level::decodeLevelText(reencoded, again, error) || again != document) std::abort();

    std::string exchanged = text;
    if (!quarn::level::exchangeChunks(exchanged) || !quarn::level::exchangeChunks(exchanged) || exchanged != text)
        std::abort();
    return 0;
}
