// Fuzz target: the calculators' number reading and writing. Any text reads without a crash, and
// every finite value read is written as a text that reads back as the same value and is written
// the same again; the first eight bytes, taken as a double, are written and read back the same way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "sections/number_text.h"

namespace {

void checkRoundTrip(double value, std::string_view from) {
    if (!std::isfinite(value)) return;
    const std::string written = bodyguide::writeNumber(value);
    const double back = bodyguide::readNumber(written);
    if (back != value || bodyguide::writeNumber(back) != written) {
        std::fprintf(stderr, "%.17g (from \"%.*s\") is written as \"%s\", which reads as %.17g\n", value,
                     static_cast<int>(from.size()), from.data(), written.c_str(), back);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkRoundTrip(bodyguide::readNumber(text), text);
    bodyguide::isEmptyField(text);
    if (size >= sizeof(double)) {
        double bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        checkRoundTrip(bits, "the first eight bytes");
        bodyguide::writeNumber(bits);
    }
    return 0;
}
