/*
 * Builds one symmetric low-pass filter per call and evaluates it only at every second input
 * sample, so the discarded outputs are never computed. Output n is centred on input 2n, which
 * leaves the result without delay.
 */
#include "decimator.h"

#include <cmath>

namespace {

constexpr int k_half_taps = 127; // 255 taps: > 80 dB by the old rate's quarter

// Blackman-Harris windowed sinc, unity gain at DC; cutoff as a fraction of the input rate.
std::vector<double> lowpass_taps(double cutoff) {
    std::vector<double> h(2 * k_half_taps + 1);
    double sum = 0.0;
    for (int j = -k_half_taps; j <= k_half_taps; ++j) {
        const double x = 2.0 * cutoff * j;
        const double sinc = j == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        const double w = 2.0 * M_PI * (j + k_half_taps) / (2.0 * k_half_taps);
        const double window =
            0.35875 - 0.48829 * std::cos(w) + 0.14128 * std::cos(2 * w) - 0.01168 * std::cos(3 * w);
        h[j + k_half_taps] = sinc * window;
        sum += sinc * window;
    }
    // Dividing by the sum makes the taps add up to 1, so a constant input keeps its level.
    for (double& v : h)
        v /= sum;
    return h;
}

} // namespace

std::vector<double> decimate_by_two(const std::vector<double>& x, double cutoff_fraction) {
    const std::vector<double> h = lowpass_taps(cutoff_fraction);
    const long n_in = static_cast<long>(x.size());
    // Odd lengths round down: 5 inputs give 2 outputs, centred on inputs 0 and 2.
    std::vector<double> y(x.size() / 2);
    for (long n = 0; n < static_cast<long>(y.size()); ++n) {
        const long centre = 2 * n;
        double acc = 0.0;
        for (int j = -k_half_taps; j <= k_half_taps; ++j) {
            const long i = centre + j;
            // Input beyond either end counts as silence.
            if (i >= 0 && i < n_in) acc += h[j + k_half_taps] * x[i];
        }
        y[n] = acc;
    }
    return y;
}
