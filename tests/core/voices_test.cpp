// The voice pool: slot choice and stealing, timbre variants, sample playback, plucked strings,
// warmth, routing and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "banks/pcm_bank.h"
#include "dsp/xorshift.h"
#include "engine_fixture.h"
#include "voices/timbres.h"
#include "voices/tones.h"
#include "voices/voices.h"

namespace {

// This lead allows variants, so under a seed such as the 777777 of the determinism test it takes a
// timbre, where plain instrument(0) keeps the sound of kind 0.
constexpr part_instrument k_lead{0, 1, 1.0, 0.0, 0.08};

// Variants are off unless asked for, so the sounding kind stays the requested one whatever seed
// the engine holds.
part_instrument instrument(int32_t kind, int32_t allow_variant = 0) {
    return part_instrument{kind, allow_variant, 1.0, 0.0, 0.3};
}

// The subtraction has a meaning only while v points into the voices array of this same engine.
int slot_index(const sound_engine* e, const voice_slot* v) {
    return static_cast<int>(v - e->voices);
}

// One frame of the voice loop with a given shared noise sample; returns the frame's buses.
voice_buses run_frame(sound_engine* e, double noise = 0.0, double drift = 0.0) {
    const voice_buses bus = voices_process(e, noise, drift);
    // The clock moves after the frame, so each frame is rendered at the time it begins and the
    // next call continues one sample period later.
    e->time += 1.0 / e->rate;
    return bus;
}

// Power of x at frequency f (Goertzel).
double power_at(const std::vector<double>& x, double f, double rate) {
    // The coefficient 2cos(2πf/rate) tunes the recurrence below to f. The result is neither
    // windowed nor scaled by length, so powers compare only between frequencies of the same x.
    const double c = 2.0 * std::cos(2.0 * M_PI * f / rate);
    double s1 = 0.0, s2 = 0.0;
    for (double v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The last two states are enough for the squared magnitude, so no phase or complex sum is
    // needed.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency within ±60 cents of `around`, to a tenth of a cent.
double strongest_near(const std::vector<double>& x, double around, double rate) {
    // Starting below zero lets the first candidate win even on silence. A silent x then gives the
    // lowest candidate, 60 cents flat, which fails a pitch check of a few cents instead of passing
    // as the expected note.
    double best_f = around, best_p = -1.0;
    for (int tenth = -600; tenth <= 600; ++tenth) {
        // An octave has 12000 tenths of a cent, so tenth = -600 gives 2^-0.05, about 0.966 of the
        // centre frequency. Each of the 1201 candidates costs a full pass over x.
        const double f = around * std::exp2(tenth / 12000.0);
        const double p = power_at(x, f, rate);
        if (p > best_p) {
            best_p = p;
            best_f = f;
        }
    }
    return best_f;
}

// Equal temperament from note 69 at 440 Hz: note 57 is twelve semitones lower and gives 220 Hz.
double midi_hz(int32_t note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

TEST(Voices, SampleRootIsTheNearestEntryAndTheEarlierOnTies) {
    struct root_case {
        int32_t note;
        int32_t root;
    };
    // Notes 52, 60, 68 and 82 are the ties: 52 is four from both 48 and 56, and 82 is two from
    // both 80 and 84, so the lower root wins. Notes beyond the ends, even -200, keep the end
    // entry.
    const root_case cases[] = {{52, 48},  {53, 56}, {60, 56}, {82, 80}, {83, 84},
                               {100, 84}, {30, 48}, {48, 48}, {68, 64}, {-200, 48}};
    for (const pcm_bank_entry* bank : {selvo_pcm_bank_keys, selvo_pcm_bank_lofi})
        for (const root_case& c : cases)
            EXPECT_EQ(pcm_bank_nearest(bank, c.note)->root, c.root) << "note " << c.note;
}

TEST(Voices, SamplePlaybackIncrementTransposesFromTheRoot) {
    auto e = make_engine(44100.0);
    // Two notes per pass make twelve voices, which fit in the pool, so no slot is stolen while its
    // fields are being checked.
    for (int32_t note : {30, 52, 53, 60, 83, 100}) {
        voice_slot* keys = trigger_part(e.get(), note, TRIGGER_MELODY, instrument(0), 1.0, 0.8, 0);
        ASSERT_NE(keys->primary, nullptr);
        EXPECT_EQ(keys->primary, pcm_bank_nearest(selvo_pcm_bank_keys, note));
        // At the root the voice moves 22050 / 44100 = 0.5 recording frames per output frame. Note
        // 60 on root 56 moves 0.5 × 2^(4/12), about 0.63; note 30 on root 48 moves 0.5 ×
        // 2^(-18/12), about 0.177.
        EXPECT_DOUBLE_EQ(keys->primary_inc,
                         22050.0 / 44100.0 * std::exp2((note - keys->primary->root) / 12.0));
        EXPECT_EQ(keys->secondary, nullptr);

        // The lofi instrument without a timbre plays the keys bank with a fading lofi layer.
        voice_slot* lofi = trigger_part(e.get(), note, TRIGGER_CHORD, instrument(1), 1.0, 0.8, 0);
        EXPECT_EQ(lofi->primary, pcm_bank_nearest(selvo_pcm_bank_keys, note));
        EXPECT_EQ(lofi->secondary, pcm_bank_nearest(selvo_pcm_bank_lofi, note));
        EXPECT_DOUBLE_EQ(lofi->secondary_mix, 0.1);
    }
}

TEST(Voices, NewNotesTakeTheFirstFreeSlot) {
    auto e = make_engine();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(slot_index(e.get(), trigger_part(e.get(), 60, 0, instrument(3), 1, 1, 0)), i);
    // Slot 5 and those above it are free as well, so this tells the first free slot from the next
    // unused one.
    e->voices[2].active = 0;
    EXPECT_EQ(slot_index(e.get(), trigger_part(e.get(), 60, 0, instrument(3), 1, 1, 0)), 2);
}

TEST(Voices, TwentyFifthNoteStealsTheSlotWithTheSmallestDecayTimesRelease) {
    struct steal_case {
        const char* what;
        int slot_a;
        double decay_a, release_a;
        int slot_b;
        double decay_b, release_b;
        int expected;
    };
    // The products are 0.25 against 0.81; 0.1 against 0.1; 0.3 against 0.25; 1 against 1; and 1
    // against 0.99. In the third case decay alone would pick slot 3. The tie is exact in binary
    // too, since 0.5 × 0.2 only halves 0.2, so the order of the slots decides it.
    const steal_case cases[] = {
        {"smallest product wins", 7, 0.5, 0.5, 12, 0.9, 0.9, 7},
        {"ties go to the first slot", 15, 0.1, 1.0, 9, 0.5, 0.2, 9},
        {"decay and release both count", 3, 0.3, 1.0, 20, 1.0, 0.25, 20},
        {"all pending: the first slot", 0, 1.0, 1.0, 1, 1.0, 1.0, 0},
        {"a pending note only when nothing is quieter", 0, 1.0, 1.0, 23, 0.99, 1.0, 23},
    };
    for (const steal_case& c : cases) {
        auto e = make_engine();
        // The start delay keeps every note pending and no frame is run, so the slots not changed
        // below still have their starting decay and release and lose to any smaller product.
        for (int i = 0; i < SOUND_VOICE_SLOTS; ++i)
            trigger_part(e.get(), 60 + i, TRIGGER_MELODY, instrument(2), 1.0, 0.5, 0.5);
        e->voices[c.slot_a].decay = c.decay_a;
        e->voices[c.slot_a].release = c.release_a;
        e->voices[c.slot_b].decay = c.decay_b;
        e->voices[c.slot_b].release = c.release_b;
        voice_slot* v = trigger_part(e.get(), 40, TRIGGER_MELODY, instrument(0), 1.0, 0.5, 0.0);
        EXPECT_EQ(slot_index(e.get(), v), c.expected) << c.what;
        // Stealing restarts the slot at once.
        EXPECT_EQ(v->decay, 1.0);
        // The stolen slot held a delay of 0.5 s; if it were left over, the new note would start
        // late.
        EXPECT_EQ(v->start_delay, 0.0);
        EXPECT_EQ(v->kind, 0);
    }
}

TEST(Voices, SeedChoosesTheTimbreVariantOfVariantAllowingLeads) {
    struct variant_case {
        int32_t seed;
        int32_t allow;
        int32_t kind;
        int variant; // -1: no timbre
        int32_t sounding_kind;
    };
    // The seeds sit at the edges of tenths of 1048576: 104857 is just under the first tenth and
    // gives no timbre, 104858 is just over it and gives variant 1, and 1048575 gives variant 9.
    // The sounding kind comes from the timbre record, so a lead of kind 0 can sound as kind 2 or
    // 3.
    const variant_case cases[] = {
        {104857, 1, 0, -1, 0}, {104858, 1, 0, 1, 0},   {1048575, 1, 0, 9, 2},
        {419431, 1, 0, 4, 3},  {1048575, 0, 0, -1, 0}, {104858, 1, 6, 1, 6},
        {524288, 1, 5, 5, 3},  {1, 1, 3, -1, 3},       {838861, 1, 1, 8, 3},
    };
    for (const variant_case& c : cases) {
        auto e = make_engine();
        // The seed must be in place before the trigger, because the timbre is already chosen when
        // trigger_part returns.
        e->last_seed = c.seed;
        voice_slot* v =
            trigger_part(e.get(), 60, TRIGGER_MELODY, instrument(c.kind, c.allow), 1.0, 0.7, 0);
        const timbre_record* expected = c.variant < 0 ? nullptr : &tp_timbres[c.kind][c.variant];
        EXPECT_EQ(v->timbre, expected) << "seed " << c.seed << " kind " << c.kind;
        EXPECT_EQ(v->kind, c.sounding_kind) << "seed " << c.seed << " kind " << c.kind;
        // A timbre can turn a lead of another kind into a plucked string, so the string must be
        // set up for the sounding kind and not for the instrument's.
        if (c.sounding_kind == 3) {
            EXPECT_GT(v->string_len, 0);
        }
    }
    EXPECT_EQ(tp_variant(104858), 1);
    EXPECT_EQ(tp_variant(1048575), 9);
    // Variant 0 stands for no timbre: seed 1 in the table above leaves the timbre null.
    EXPECT_EQ(tp_variant(0), 0);
}

TEST(Voices, TimbreRecordsComposeTheirRowAndVariantColumns) {
    // Rows 2, 4 and 6 take the airy body mix; row 4 plays 0.9 of the variant amplitudes.
    EXPECT_EQ(tp_timbres[3][3].body_mix, 0.005);
    EXPECT_EQ(tp_timbres[2][3].body_mix, 0.03);
    // The comparison is exact, so the expected value is written as the product; a rounded literal
    // could differ in the last bit. Row 5 below shows the same variant amplitude unscaled.
    EXPECT_EQ(tp_timbres[4][6].amps[1], 0.9 * 0.33);
    EXPECT_EQ(tp_timbres[5][6].amps[1], 0.33);
    // Here variant 8 sounds as kind 1, while the seed test finds kind 3 for variant 8 in row 1, so
    // the row and the variant together decide the kind.
    EXPECT_EQ(tp_timbres[6][8].kind, 1);
    EXPECT_EQ(tp_timbres[6][8].bank, 1);
    EXPECT_EQ(tp_timbres[2][4].attack_mul, 1.359375);
    EXPECT_EQ(tp_timbres[1][9].second_fade, 20.0);
    EXPECT_EQ(tp_timbres[0][3].ratios[3], 5.02);
}

TEST(Voices, SampleVoiceEndsWhenItsRecordingEnds) {
    struct end_case {
        int32_t kind;
        int32_t note;
        double rate;
    };
    const end_case cases[] = {{0, 48, 44100.0}, {0, 60, 48000.0}, {1, 84, 44100.0}};
    for (const end_case& c : cases) {
        auto e = make_engine(c.rate);
        // Long enough that the release never starts: only the recording can end the voice.
        voice_slot* v =
            trigger_part(e.get(), c.note, TRIGGER_MELODY, instrument(c.kind), 60.0, 1.0, 0.0);
        const double frames = v->primary->frames;
        const double inc = v->primary_inc;
        long sounding = 0;
        // The cap turns a voice that never ends into a failed check instead of a hang.
        while (v->active && sounding < 10'000'000) {
            run_frame(e.get());
            ++sounding;
        }
        // The position starts at 0 and the voice ends on the frame that carries it to the end or
        // past it. With 10 recording frames and a step of 4 it reads at 0, 4 and 8, which is 3
        // frames, the ceiling of 2.5.
        EXPECT_EQ(sounding, static_cast<long>(std::ceil(frames / inc))) << "note " << c.note;
        EXPECT_LT(v->age, 60.0);
    }
}

TEST(Voices, ReleasedVoicesOfEveryKindFallSilentAndFree) {
    for (int32_t kind = 0; kind <= 6; ++kind) {
        for (int32_t part : {TRIGGER_MELODY, TRIGGER_CHORD}) {
            // The low rate keeps the long tails cheap: the limit of 90 s is 720000 frames.
            auto e = make_engine(8000.0);
            e->smoothed[P_MELODY] = 1.0;
            voice_slot* v = trigger_part(e.get(), 57, part, instrument(kind), 0.25, 1.0, 0.0);
            double peak = 0.0;
            long frames = 0;
            // Every kind and part starts from the same word, so a failure repeats. The word must
            // not be zero, since xorshift would then stay at zero.
            uint32_t word = 0x12345678u;
            while (v->active && frames < 8000L * 90) {
                const voice_buses b = run_frame(e.get(), xorshift_bipolar(word));
                for (double s : {b.pad[0], b.pad[1], b.melody[0], b.melody[1]}) {
                    // This check has to come before the peak, because fmax drops a NaN and the
                    // limits below would not notice it.
                    ASSERT_TRUE(std::isfinite(s)) << "kind " << kind;
                    peak = std::fmax(peak, std::fabs(s));
                }
                ++frames;
            }
            EXPECT_FALSE(v->active) << "kind " << kind << " part " << part;
            EXPECT_GT(peak, 0.001) << "kind " << kind << " part " << part;
            EXPECT_LT(peak, 2.0) << "kind " << kind << " part " << part;
        }
    }
}

TEST(Voices, PluckedStringLengthStaysWithinItsLineAtTheExtremes) {
    struct length_case {
        double rate;
        int32_t note;
        int32_t length;
    };
    // One period of note 0 is about 978.5 samples at 8000 Hz and nearly fits its 977, but about
    // 5394 at 44100 Hz, so the length is held at 4094. Note 127 at 8000 Hz has a period of about
    // 0.64 samples and still gets a length of 2.
    const length_case cases[] = {{8000.0, 0, 977},  {8000.0, 127, 2},    {44100.0, 0, 4094},
                                 {44100.0, 127, 3}, {384000.0, 0, 4094}, {384000.0, 127, 30}};
    for (const length_case& c : cases) {
        for (int32_t kind : {3, 5}) {
            auto e = make_engine(c.rate);
            voice_slot* v =
                trigger_part(e.get(), c.note, TRIGGER_MELODY, instrument(kind), 1, 1, 0);
            EXPECT_EQ(v->string_len, c.length) << "rate " << c.rate << " note " << c.note;
            // An allpass coefficient inside 0 to 1 keeps that filter stable, and a loop gain below
            // 1 makes the string die away instead of growing.
            EXPECT_GT(v->allpass_coef, 0.0);
            EXPECT_LT(v->allpass_coef, 1.0);
            EXPECT_GT(v->loop_gain, 0.0);
            EXPECT_LT(v->loop_gain, 1.0);
            for (int i = 0; i < 2000; ++i)
                run_frame(e.get());
            EXPECT_GE(v->string_pos, 0);
            EXPECT_LT(v->string_pos, v->string_len);
        }
    }
}

TEST(Voices, PluckedStringsSoundAtTheirNotesPitch) {
    struct pitch_case {
        int32_t kind;
        int32_t note;
        double rate;
    };
    const pitch_case cases[] = {
        {3, 57, 44100.0}, {3, 81, 48000.0}, {5, 45, 44100.0}, {5, 76, 48000.0}};
    for (const pitch_case& c : cases) {
        auto e = make_engine(c.rate);
        e->smoothed[P_MELODY] = 1.0;
        trigger_part(e.get(), c.note, TRIGGER_MELODY, instrument(c.kind), 2.0, 0.8, 0.0);
        std::vector<double> out;
        for (int i = 0; i < static_cast<int>(0.4 * c.rate); ++i) {
            const voice_buses b = run_frame(e.get());
            // The first 0.05 s is left out so that the pluck itself does not weigh on the pitch;
            // 0.35 s of ringing string remains to be measured.
            if (i >= static_cast<int>(0.05 * c.rate)) out.push_back(b.melody[0]);
        }
        const double f = strongest_near(out, midi_hz(c.note), c.rate);
        // The log of the frequency ratio times 1200 is the error in cents, here at most 3 either
        // way.
        EXPECT_NEAR(1200.0 * std::log2(f / midi_hz(c.note)), 0.0, 3.0) << "note " << c.note;
    }
}

TEST(Voices, MelodyWarmthNeverWrittenSaturatesAtHalf) {
    // Loud enough that the warmth term matters.
    const auto render_with = [](double warmth, bool written) {
        auto e = make_engine(44100.0);
        e->smoothed[P_MELODY] = 1.0;
        e->smoothed[warmth_param(L_MELODY)] = warmth;
        // Each bit of the mask marks one parameter as written, counted from P_SHAPE_FIRST. Setting
        // the smoothed value alone leaves the parameter unwritten.
        if (written) e->mask_snapshot |= 1u << (warmth_param(L_MELODY) - P_SHAPE_FIRST);
        trigger_part(e.get(), 60, TRIGGER_MELODY, instrument(3), 1.0, 1.0, 0.0);
        std::vector<double> out;
        for (int i = 0; i < 4000; ++i)
            out.push_back(run_frame(e.get()).melody[0]);
        return out;
    };
    // The first check shows that an unwritten value is ignored, the second that 0.5 takes its
    // place. The third shows that warmth is audible here; without it the other two could pass on a
    // voice that ignores warmth.
    EXPECT_EQ(render_with(0.0, false), render_with(0.5, false));
    EXPECT_EQ(render_with(0.5, true), render_with(0.5, false));
    EXPECT_NE(render_with(0.0, true), render_with(0.5, false));
}

TEST(Voices, PartsSoundOnTheirOwnBusesAndPans) {
    auto e = make_engine(44100.0);
    e->smoothed[P_MELODY] = 1.0;
    part_instrument left = instrument(0);
    left.pan = -1.0;
    voice_slot* melody = trigger_part(e.get(), 64, TRIGGER_MELODY, left, 1.0, 1.0, 0.0);
    // Full left lands on 0.05 and not on 0, so the right channel may still carry some sound; the
    // energy check below therefore asks for a ratio and not for silence.
    EXPECT_DOUBLE_EQ(melody->pan, 0.05);
    EXPECT_EQ(melody->part, VOICE_PART_MELODY);
    double melody_energy[2] = {0, 0}, pad_energy = 0;
    for (int i = 0; i < 4410; ++i) {
        const voice_buses b = run_frame(e.get());
        melody_energy[0] += b.melody[0] * b.melody[0];
        melody_energy[1] += b.melody[1] * b.melody[1];
        pad_energy += b.pad[0] * b.pad[0] + b.pad_send[1] * b.pad_send[1];
    }
    EXPECT_GT(melody_energy[0], 4.0 * melody_energy[1]);
    EXPECT_EQ(pad_energy, 0.0);

    voice_slot* chord = trigger_part(e.get(), 64, TRIGGER_CHORD, instrument(0), 1.0, 1.0, 0.0);
    EXPECT_EQ(chord->part, VOICE_PART_CHORD);
    // Clearing the flag cuts the melody voice at once with no release tail, so its buses must be
    // exactly zero from the next frame.
    melody->active = 0;
    double melody_after = 0;
    pad_energy = 0;
    for (int i = 0; i < 4410; ++i) {
        const voice_buses b = run_frame(e.get());
        // Absolute values are summed so that samples of opposite sign cannot cancel and hide a
        // leak.
        melody_after += std::fabs(b.melody[0]) + std::fabs(b.melody_send[0]);
        pad_energy += b.pad[0] * b.pad[0];
    }
    EXPECT_EQ(melody_after, 0.0);
    EXPECT_GT(pad_energy, 0.0);
}

TEST(Voices, PendingNoteWaitsForItsStartDelay) {
    auto e = make_engine(1000.0 * 8);
    e->smoothed[P_MELODY] = 1.0;
    voice_slot* v = trigger_part(e.get(), 60, TRIGGER_MELODY, instrument(5), 1.0, 1.0, 0.1);
    int silent = 0;
    // The loop stops at the first nonzero sample, so the exact count also needs this kind to sound
    // on its very first frame. At 8000 Hz a delay of 0.1 s is 800 silent frames; the limit of 8000
    // ends the loop if the note never sounds.
    while (run_frame(e.get()).melody[0] == 0.0 && silent < 8000)
        ++silent;
    EXPECT_EQ(silent, 800);
    EXPECT_GT(v->age, 0.0);
}

TEST(Voices, SameNotesGiveTheSameOutput) {
    const auto play = [] {
        auto e = make_engine(48000.0);
        e->smoothed[P_MELODY] = 0.8;
        e->last_seed = 777777;
        e->composer.lofi_variant = 4;
        std::vector<double> out;
        // The noise word is local to the lambda, so both runs draw the same sequence from its
        // start.
        uint32_t word = 0xdeadbeefu;
        // Forty steps of 1200 frames make one second, in which 48 notes start across all seven
        // kinds and both parts. A step lasts 25 ms, so a note delayed by 30 ms begins only after
        // the next step's note has been triggered.
        for (int step = 0; step < 40; ++step) {
            const int32_t kind = step % 7;
            trigger_part(e.get(), 40 + (step * 7) % 45, step % 2, instrument(kind, step % 3 == 0),
                         0.3 + 0.05 * (step % 5), 0.4 + 0.015 * step, 0.01 * (step % 4));
            if (step % 5 == 0) trigger_part(e.get(), 62, TRIGGER_MELODY, k_lead, 0.5, 0.9, 0.0);
            for (int i = 0; i < 1200; ++i) {
                const voice_buses b = run_frame(e.get(), xorshift_bipolar(word), 0.001);
                out.insert(out.end(), {b.pad[0], b.pad_send[1], b.melody[1], b.melody_send[0]});
            }
        }
        return out;
    };
    const std::vector<double> first = play();
    const std::vector<double> second = play();
    ASSERT_EQ(first.size(), second.size());
    // Every sample must match exactly. A NaN would fail as well, since it is not equal to itself.
    EXPECT_EQ(first, second);
    double energy = 0.0;
    for (double s : first)
        energy += s * s;
    // Two silent runs would also be equal, so some sound is required.
    EXPECT_GT(energy, 0.0);
}

// The slow swell of kinds 2 and 4, taken apart into pan and time terms, stays on the swell it
// stands for: sin(2π(pan + rate × t)) from the table, for pans across the field and times far
// into a session.
TEST(Voices, SlowSwellFollowsTheDirectLookup) {
    engine_ptr e = make_engine(48000.0);
    voice_inputs in;
    in.frames = 1;
    in.sine = e->sine;
    for (double t : {0.0, 1.3, 77.7, 3600.25, 86400.0 * 3 + 0.1}) {
        for (int32_t id : {SWELL_SPACE, SWELL_NIGHT}) {
            const double phase = voice_swell_hz[id] * t;
            in.swell_sin[id][0] = sine_at(e->sine, phase);
            // Phases are counted in turns, so a quarter turn ahead of the sine is the cosine. Both
            // must be filled for frame 0 before at() reads them; the pan part can then be joined
            // by sin(a + b) = sin a cos b + cos a sin b.
            in.swell_cos[id][0] = sine_at(e->sine, phase + 0.25);
            for (double pan : {0.05, 0.3, 0.5, 0.77, 0.95}) {
                // The direct lookup is given a sum that cannot be negative, as both the pans and
                // the times here are zero or more.
                const double direct = sine_lookup_positive(e->sine, pan + phase);
                EXPECT_NEAR(voice_swell(e->sine, pan, id).at(in, 0), direct, 5e-6)
                    << "t " << t << " pan " << pan;
            }
        }
    }
}

} // namespace
