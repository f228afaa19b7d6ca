// The embedded sample banks: their fixed shape, clean ends, pitch and band limit, and that the
// recorder in the build tree writes exactly the embedded bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "banks/pcm_bank.h"

namespace {

// One bank under test. The frames table runs parallel to the bank: entry i of both describes the
// same recording.
struct bank_case {
    const char* name;
    const pcm_bank_entry* bank;
    const uint32_t* frames;
};
const bank_case k_banks[] = {{"keys", selvo_pcm_bank_keys, PCM_KEYS_FRAMES},
                             {"lofi", selvo_pcm_bank_lofi, PCM_LOFI_FRAMES}};

// Equal temperament: note 69 is 440 Hz and twelve notes double it, so note 57 gives 440 × 2^(-1) =
// 220 Hz.
double midi_hz(int32_t note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

// In-place radix-2 FFT; size a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order. j counts along with i, but carries from the top bit
    // down: for n = 8 it runs 4, 2, 6 while i runs 1, 2, 3.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swaps only when i is below j; otherwise each pair would be swapped twice and end where
        // it began.
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into one of len, until a single one spans
    // the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                // Both values are read before either place is overwritten, which is what lets the
                // transform work in place.
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Magnitude spectrum of the first `frames` samples under a Hann window, zero-padded to `size`.
std::vector<double> spectrum(const pcm_bank_entry& e, size_t frames, size_t size) {
    // Keeps the read inside the recording. The result must be at least 2, since the window divides
    // by frames - 1, and no more than size, the length of the array it fills.
    frames = std::min<size_t>(frames, e.frames);
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < frames; ++i)
        a[i] = e.samples[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / (frames - 1)));
    fft(a);
    // The input is real, so the upper half of the spectrum mirrors the lower and is left out.
    std::vector<double> mag(size / 2);
    for (size_t i = 0; i < mag.size(); ++i)
        mag[i] = std::abs(a[i]);
    return mag;
}

TEST(Banks, EveryRecordingHasItsFixedShape) {
    for (const bank_case& b : k_banks) {
        for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
            const pcm_bank_entry& e = b.bank[i];
            SCOPED_TRACE(std::string(b.name) + " root " + std::to_string(e.root));
            EXPECT_EQ(e.root, PCM_BANK_ROOTS[i]);
            EXPECT_EQ(e.rate, 22050);
            EXPECT_EQ(e.reserved, 0u);
            EXPECT_EQ(e.frames, b.frames[i]);
            // Must stop the test on a mismatch, because the loops below index the samples up to
            // e.frames.
            ASSERT_EQ(pcm_bank_embedded_frames(&e), e.frames);

            int peak = 0;
            double sum = 0.0;
            for (uint32_t k = 0; k < e.frames; ++k) {
                peak = std::max(peak, std::abs(static_cast<int>(e.samples[k])));
                sum += e.samples[k];
            }
            // An exact match, so a change of gain by a single step in the loudest sample fails
            // here.
            EXPECT_EQ(peak, 24575);
            EXPECT_LT(std::fabs(sum / e.frames), 2.0) << "DC";
            EXPECT_EQ(e.samples[0], 0);
            for (uint32_t k = e.frames - 32; k < e.frames; ++k)
                ASSERT_EQ(e.samples[k], 0);
        }
    }
    // The check above compares the entries only with the tables. These literals also catch a
    // change made to both together.
    EXPECT_EQ(PCM_KEYS_FRAMES[0], 136710u);
    const uint32_t lofi[] = {114660, 114660, 114660, 101207, 72249, 71790};
    for (int i = 0; i < PCM_BANK_ENTRIES; ++i)
        EXPECT_EQ(PCM_LOFI_FRAMES[i], lofi[i]);
}

TEST(Banks, RecordingsDecayToSilenceWithoutAClick) {
    for (const bank_case& b : k_banks) {
        for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
            const pcm_bank_entry& e = b.bank[i];
            SCOPED_TRACE(std::string(b.name) + " root " + std::to_string(e.root));
            const auto rms = [&](uint32_t from, uint32_t count) {
                double s = 0.0;
                for (uint32_t k = from; k < from + count; ++k) {
                    // Converted before squaring: the sum of 11025 squares of large samples would
                    // not fit an int.
                    const double v = e.samples[k];
                    s += v * v;
                }
                return std::sqrt(s / count);
            };
            const uint32_t window = 11025; // 0.5 s
            const double start = rms(0, window);
            // Covers the stretch from 1 s to 0.5 s before the end, so the final half second is not
            // counted. The recording must last at least 1 s, or the unsigned subtraction wraps.
            const double before_fade = rms(e.frames - 2 * window, window);
            // 40 dB is a factor of 100 in amplitude. The tiny floor avoids a division by zero when
            // the late window is wholly silent.
            EXPECT_GT(20.0 * std::log10(start / std::max(before_fade, 1e-9)), 40.0);
            // The last half second moves by a few steps at most: nothing to click on.
            int largest_step = 0;
            for (uint32_t k = e.frames - window; k + 1 < e.frames; ++k)
                largest_step = std::max(largest_step, std::abs(e.samples[k + 1] - e.samples[k]));
            EXPECT_LT(largest_step, 64);
        }
    }
}

TEST(Banks, StrongestLowPartialIsTheRoot) {
    constexpr size_t size = 1 << 16;
    // About 0.336 Hz for each bin. The zero-padding makes the bins this narrow although only 1.5 s
    // are analysed.
    constexpr double bin_hz = 22050.0 / size;
    for (const bank_case& b : k_banks) {
        for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
            const pcm_bank_entry& e = b.bank[i];
            SCOPED_TRACE(std::string(b.name) + " root " + std::to_string(e.root));
            const std::vector<double> mag = spectrum(e, 33075, size); // 1.5 s
            const double f0 = midi_hz(e.root);
            size_t best = 0;
            // Looks from 30 Hz to 2.5 times the root, so the second partial competes with the root
            // but the third does not. For a root of 440 Hz the search ends at 1100 Hz.
            for (size_t k = static_cast<size_t>(30.0 / bin_hz); k < 2.5 * f0 / bin_hz; ++k)
                if (mag[k] > mag[best]) best = k;
            // Parabola through the log magnitudes around the peak.
            const double l = std::log(mag[best - 1]), c = std::log(mag[best]),
                         r = std::log(mag[best + 1]);
            // The peak moves from the bin's centre towards the larger neighbour. With logs 1, 3, 2
            // the shift is 0.5 × (1 - 2) / (1 - 6 + 2), about 0.17 of a bin upwards.
            const double f = (best + 0.5 * (l - r) / (l - 2.0 * c + r)) * bin_hz;
            // The error is in cents, 100 to a semitone. At 110 Hz three cents are about 0.19 Hz,
            // less than one bin, so the strongest bin alone would be too coarse.
            EXPECT_NEAR(1200.0 * std::log2(f / f0), 0.0, 3.0);
        }
    }
}

TEST(Banks, NothingSoundsAboveTheBandLimit) {
    // 262144 points, which must hold the longest recording whole, since here the spectrum takes
    // all its frames.
    constexpr size_t size = 1 << 18;
    for (const bank_case& b : k_banks) {
        for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
            const pcm_bank_entry& e = b.bank[i];
            SCOPED_TRACE(std::string(b.name) + " root " + std::to_string(e.root));
            const std::vector<double> mag = spectrum(e, e.frames, size);
            // Bin 0.45 × size lies at 0.45 × 22050 = 9922.5 Hz. The spectrum ends at 11025 Hz, so
            // the band checked is the top tenth.
            const size_t limit = static_cast<size_t>(0.45 * size);
            double total = 0.0, above = 0.0, below_20hz = 0.0;
            for (size_t k = 0; k < mag.size(); ++k) {
                const double p = mag[k] * mag[k];
                total += p;
                if (k >= limit) above += p;
                if (k * 22050.0 / size < 20.0) below_20hz += p;
            }
            // These are ratios of power, hence 10 and not 20 before the logarithm: -55 dB allows
            // about three millionths of the total.
            EXPECT_LT(10.0 * std::log10(above / total), -55.0);
            EXPECT_LT(10.0 * std::log10(below_20hz / total), -40.0);
        }
    }
}

TEST(Banks, RecorderWritesExactlyTheEmbeddedBytes) {
    // The recorder is built next to the tests: <build>/tests/core -> <build>/tools/bankgen.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // The first step drops the binary's own name, the next two leave core and tests. Starting from
    // the running binary makes the result independent of the working directory.
    const std::filesystem::path recorder =
        self.parent_path().parent_path().parent_path() / "tools/bankgen/selvo_bankgen";
    ASSERT_TRUE(std::filesystem::exists(recorder)) << recorder;

    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/selvo_banks_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    // The quotes keep a path with spaces as one argument when the shell splits the command.
    const std::string command = "'" + recorder.string() + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (const bank_case& b : k_banks) {
        for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
            const pcm_bank_entry& e = b.bank[i];
            const std::string name =
                std::string("selvo_pcm_") + b.name + "_" + std::to_string(e.root) + ".raw";
            std::ifstream in(dir / name, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            // Two bytes for each sample. A file that could not be opened gives no bytes and fails
            // here, and equal sizes keep the comparison below within the embedded samples.
            ASSERT_EQ(bytes.size(), 2u * e.frames) << name;
            // Compares memory as it lies, so the recorder's files must use this machine's byte
            // order.
            EXPECT_EQ(std::memcmp(bytes.data(), e.samples, bytes.size()), 0) << name;
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
