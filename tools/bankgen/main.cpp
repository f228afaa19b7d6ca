// Records the two sample banks: writes selvo_pcm_keys_<root>.raw and selvo_pcm_lofi_<root>.raw
// (16-bit signed little-endian mono at 22050 Hz) into the directory given as the only argument.
// The same program always writes the same bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "banks/pcm_bank_layout.h"
#include "keyboard_tone.h"
#include "recording.h"

namespace {

// Lays out the bytes by hand, so the file is little-endian on any host. Returns false if opening,
// writing or closing fails.
bool write_raw(const std::string& path, const std::vector<int16_t>& samples) {
    std::vector<unsigned char> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Going through unsigned keeps the bit pattern of negative samples: -2 becomes 0xfffe,
        // stored as fe ff.
        const auto u = static_cast<uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<unsigned char>(u & 0xff);
        bytes[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; it also flushes, so its
    // result counts.
    return std::fclose(f) == 0 && ok;
}

// frames must hold PCM_BANK_ENTRIES lengths in the order of PCM_BANK_ROOTS. The first failed write
// ends the bank, leaving earlier files in place.
bool record_bank(const std::string& dir, const char* name, const tone_recipe& recipe,
                 const uint32_t* frames) {
    for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
        const int32_t root = PCM_BANK_ROOTS[i];
        const std::vector<int16_t> pcm =
            finish_recording(render_keyboard_tone(recipe, root, frames[i]), PCM_BANK_PEAK);
        const std::string path = dir + "/selvo_pcm_" + name + "_" + std::to_string(root) + ".raw";
        if (!write_raw(path, pcm)) {
            std::fprintf(stderr, "bankgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// Exits with 2 on wrong usage and 1 on a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    if (!record_bank(dir, "keys", keys_recipe(), PCM_KEYS_FRAMES)) return 1;
    if (!record_bank(dir, "lofi", lofi_recipe(), PCM_LOFI_FRAMES)) return 1;
    return 0;
}
