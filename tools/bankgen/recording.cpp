/*
 * Turns a rendered tone into 16-bit samples by removing DC, fading the end and scaling to the
 * requested peak. Scaling comes last because the first two steps change the peak.
 */
#include "recording.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double k_rate = 22050.0;
constexpr double k_dc_corner_hz = 5.0;
constexpr double k_fade_s = 0.25; // raised-cosine fade before the silent tail
constexpr int k_silent_tail = 64; // frames of exact zeros at the end

} // namespace

std::vector<int16_t> finish_recording(std::vector<double> tone, int32_t peak) {
    const long n = static_cast<long>(tone.size());

    // One-pole DC blocker; it keeps a leading 0 at 0.
    const double r = 1.0 - 2.0 * M_PI * k_dc_corner_hz / k_rate;
    double x1 = 0.0, y1 = 0.0;
    for (double& v : tone) {
        const double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }

    // With n = 22050 the fade runs from 16474 to 21986. A tone shorter than the fade starts
    // partway down it, and one of 64 frames or fewer becomes all zeros.
    const long fade_end = n - k_silent_tail;
    const long fade_len = static_cast<long>(k_fade_s * k_rate);
    const long fade_start = fade_end - fade_len;
    for (long i = std::max(fade_start, 0L); i < n; ++i) {
        const double g =
            i >= fade_end ? 0.0 : 0.5 + 0.5 * std::cos(M_PI * (i - fade_start) / fade_len);
        tone[i] *= g;
    }
    if (n > 0) tone[0] = 0.0;

    double largest = 0.0;
    for (double v : tone)
        largest = std::max(largest, std::fabs(v));
    // Silence stays silence rather than dividing by zero.
    const double scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<int16_t> out(tone.size());
    for (long i = 0; i < n; ++i) {
        const long q = std::lround(tone[i] * scale);
        out[i] = static_cast<int16_t>(std::clamp<long>(q, -peak, peak));
    }
    return out;
}
