// The recordings come from the build directory (tools/bankgen, run at build time) and are
// embedded as read-only data: nothing is read from disk at run time.
#include <bit>

#include "banks/pcm_bank.h"

// .incbin copies the file bytes unconverted and the code reads them directly as int16_t, so on a
// big-endian target every sample would have its two bytes swapped.
static_assert(std::endian::native == std::endian::little, "the recordings are little-endian");

// Emits `name` over the raw file and `name_end` just past it; the assembler finds the file
// through -Wa,-I (banks/CMakeLists.txt).
#define SELVO_PCM_EMBED(name)                                                                      \
    __asm__(".pushsection .rodata.selvo_pcm, \"a\"\n"                                              \
            ".balign 16\n"                                                                         \
            ".globl " #name "\n" #name ":\n"                                                       \
            ".incbin \"" #name ".raw\"\n"                                                          \
            ".globl " #name "_end\n" #name "_end:\n"                                               \
            ".popsection\n");                                                                      \
    extern "C" const int16_t name[];                                                               \
    extern "C" const int16_t name##_end[];

// Each name is used three times: as the start symbol, as the stem of the _end symbol and as the
// .raw file name, so renaming one means renaming the file too. The .balign comes before the start
// label, which leaves any padding between recordings outside both their spans.
SELVO_PCM_EMBED(selvo_pcm_keys_48)
SELVO_PCM_EMBED(selvo_pcm_keys_56)
SELVO_PCM_EMBED(selvo_pcm_keys_64)
SELVO_PCM_EMBED(selvo_pcm_keys_72)
SELVO_PCM_EMBED(selvo_pcm_keys_80)
SELVO_PCM_EMBED(selvo_pcm_keys_84)
SELVO_PCM_EMBED(selvo_pcm_lofi_48)
SELVO_PCM_EMBED(selvo_pcm_lofi_56)
SELVO_PCM_EMBED(selvo_pcm_lofi_64)
SELVO_PCM_EMBED(selvo_pcm_lofi_72)
SELVO_PCM_EMBED(selvo_pcm_lofi_80)
SELVO_PCM_EMBED(selvo_pcm_lofi_84)

#undef SELVO_PCM_EMBED

namespace {

// Half-open range: end is one past the last sample. Subtracting the two counts int16_t samples,
// not bytes, and since the data is mono that is the frame count.
struct embedded_span {
    const int16_t* begin;
    const int16_t* end;
};

// Same order as the banks: keys 48..84, then lofi 48..84.
const embedded_span k_spans[2 * PCM_BANK_ENTRIES] = {
    {selvo_pcm_keys_48, selvo_pcm_keys_48_end}, {selvo_pcm_keys_56, selvo_pcm_keys_56_end},
    {selvo_pcm_keys_64, selvo_pcm_keys_64_end}, {selvo_pcm_keys_72, selvo_pcm_keys_72_end},
    {selvo_pcm_keys_80, selvo_pcm_keys_80_end}, {selvo_pcm_keys_84, selvo_pcm_keys_84_end},
    {selvo_pcm_lofi_48, selvo_pcm_lofi_48_end}, {selvo_pcm_lofi_56, selvo_pcm_lofi_56_end},
    {selvo_pcm_lofi_64, selvo_pcm_lofi_64_end}, {selvo_pcm_lofi_72, selvo_pcm_lofi_72_end},
    {selvo_pcm_lofi_80, selvo_pcm_lofi_80_end}, {selvo_pcm_lofi_84, selvo_pcm_lofi_84_end},
};

} // namespace

// sample data, frames, root MIDI note, rate Hz, reserved
const pcm_bank_entry selvo_pcm_bank_keys[PCM_BANK_ENTRIES] = {
    {selvo_pcm_keys_48, PCM_KEYS_FRAMES[0], PCM_BANK_ROOTS[0], PCM_BANK_RATE, 0},
    {selvo_pcm_keys_56, PCM_KEYS_FRAMES[1], PCM_BANK_ROOTS[1], PCM_BANK_RATE, 0},
    {selvo_pcm_keys_64, PCM_KEYS_FRAMES[2], PCM_BANK_ROOTS[2], PCM_BANK_RATE, 0},
    {selvo_pcm_keys_72, PCM_KEYS_FRAMES[3], PCM_BANK_ROOTS[3], PCM_BANK_RATE, 0},
    {selvo_pcm_keys_80, PCM_KEYS_FRAMES[4], PCM_BANK_ROOTS[4], PCM_BANK_RATE, 0},
    {selvo_pcm_keys_84, PCM_KEYS_FRAMES[5], PCM_BANK_ROOTS[5], PCM_BANK_RATE, 0},
};

// The frame counts come from the layout constants, not from the embedded data;
// pcm_bank_embedded_frames measures the latter. They differ within this bank: entry 0 lasts 114660
// / 22050 = 5.2 s, entry 5 about 3.26 s.
const pcm_bank_entry selvo_pcm_bank_lofi[PCM_BANK_ENTRIES] = {
    {selvo_pcm_lofi_48, PCM_LOFI_FRAMES[0], PCM_BANK_ROOTS[0], PCM_BANK_RATE, 0},
    {selvo_pcm_lofi_56, PCM_LOFI_FRAMES[1], PCM_BANK_ROOTS[1], PCM_BANK_RATE, 0},
    {selvo_pcm_lofi_64, PCM_LOFI_FRAMES[2], PCM_BANK_ROOTS[2], PCM_BANK_RATE, 0},
    {selvo_pcm_lofi_72, PCM_LOFI_FRAMES[3], PCM_BANK_ROOTS[3], PCM_BANK_RATE, 0},
    {selvo_pcm_lofi_80, PCM_LOFI_FRAMES[4], PCM_BANK_ROOTS[4], PCM_BANK_RATE, 0},
    {selvo_pcm_lofi_84, PCM_LOFI_FRAMES[5], PCM_BANK_ROOTS[5], PCM_BANK_RATE, 0},
};

// Scans all PCM_BANK_ENTRIES entries, so bank must point to the first of that many. Notes beyond
// the roots get the end entries: 20 gives root 48, 100 gives root 84.
const pcm_bank_entry* pcm_bank_nearest(const pcm_bank_entry* bank, int32_t note) {
    const pcm_bank_entry* best = &bank[0];
    // Negative means nothing has been compared yet, so the first entry is taken at any distance.
    int64_t best_distance = -1;
    for (int i = 0; i < PCM_BANK_ENTRIES; ++i) {
        // Widened to 64 bits so that neither the subtraction nor the negation overflows for an
        // extreme note.
        const int64_t d = static_cast<int64_t>(note) - bank[i].root;
        const int64_t distance = d < 0 ? -d : d;
        // Strictly less keeps the earlier entry: note 52 is 4 away from both 48 and 56 and gets
        // 48.
        if (best_distance < 0 || distance < best_distance) {
            best = &bank[i];
            best_distance = distance;
        }
    }
    return best;
}

// Matches on the samples pointer rather than the entry's address, so a copy of an entry is found
// as well. A null entry matches no span and gives 0.
uint32_t pcm_bank_embedded_frames(const pcm_bank_entry* entry) {
    for (const embedded_span& s : k_spans)
        if (entry && entry->samples == s.begin) return static_cast<uint32_t>(s.end - s.begin);
    return 0;
}
