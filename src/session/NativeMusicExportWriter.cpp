/*
 * Renders a music snapshot into a WAV file block by block, with a synthesis core created for that
 * one call. The request and the snapshot are checked first, then the core is created and
 * configured, and the file is created last, so an early refusal leaves nothing on disk. Each block
 * goes from the core through a finiteness check, the fade envelope and the 16-bit conversion to
 * the file. Failures travel as exceptions, and two scope-bound owners release the core and delete
 * the unfinished file while the stack unwinds. Cancellation is polled once per block.
 */
#include "session/NativeMusicExportWriter.h"

#include "model/Numbers.h"
#include "programmes/LegacyMix.h"
#include "session/MusicExportError.h"
#include "session/SessionParameters.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace selvo {

namespace {

// Throwing, rather than returning a code, lets the destructors of CoreHandle and OutputFile do the
// cleanup from any depth of render().
void fail(MusicExportError error) {
    throw MusicExportFailure(error);
}

// WAV numbers are little-endian, so the lowest byte goes first whatever the host order: 44100 is
// 0xAC44 and is stored as 44 AC 00 00.
void putU32(NativeMusicExportWriter::Header& h, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        h[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFFu);
}

void putU16(NativeMusicExportWriter::Header& h, std::size_t at, std::uint16_t v) {
    h[at] = static_cast<unsigned char>(v & 0xFFu);
    h[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The array reference accepts only literals of four characters plus the terminator; the terminator
// is not copied.
void putTag(NativeMusicExportWriter::Header& h, std::size_t at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        h[at + i] = static_cast<unsigned char>(tag[i]);
}

// The core lives exactly as long as one render, whichever way the render ends.
class CoreHandle {
  public:
    // Keeps a reference to the core table, so the table must outlive the handle. A null engine is
    // accepted here and is then never passed to destroy.
    CoreHandle(const NativeMusicExportWriter::Core& core, sound_engine* engine)
        : core_(core), engine_(engine) {}
    ~CoreHandle() {
        if (engine_) core_.destroy(engine_);
    }
    // A copy would destroy the same engine twice.
    CoreHandle(const CoreHandle&) = delete;
    CoreHandle& operator=(const CoreHandle&) = delete;
    sound_engine* get() const { return engine_; }

  private:
    const NativeMusicExportWriter::Core& core_;
    sound_engine* engine_;
};

// The target file: created exclusively and private to the user; closed on every way out and
// removed unless the render completed.
class OutputFile {
  public:
    // O_EXCL makes an existing path an error instead of overwriting it. When the constructor
    // throws, the destructor does not run, so a file that was already there is not unlinked.
    explicit OutputFile(const QString& path) : path_(QFile::encodeName(path)) {
        fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     S_IRUSR | S_IWUSR);
        if (fd_ < 0) throw MusicExportFailure::fromErrno(errno);
    }
    ~OutputFile() {
        close();
        if (!completed_) ::unlink(path_.constData());
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The system may accept only part of the data, so the loop moves on by what was written until
    // nothing is left. An interrupted call has written nothing and is simply repeated.
    void write(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const ssize_t written = ::write(fd_, bytes, size);
            if (written < 0) {
                if (errno == EINTR) continue;
                throw MusicExportFailure::fromErrno(errno);
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    // Called before complete(): if the flush to disk fails, the file is still marked unfinished
    // and the destructor removes it.
    void sync() {
        if (::fsync(fd_) != 0) throw MusicExportFailure::fromErrno(errno);
    }

    // From here on the destructor keeps the file.
    void complete() {
        completed_ = true;
        close();
    }

  private:
    void close() {
        // An error on closing changes nothing: the data were synced, or the file goes.
        if (fd_ >= 0) ::close(fd_);
        // Marks the descriptor as gone, so that the destructor's close() after complete() does not
        // close a number the system may have given to another file.
        fd_ = -1;
    }

    QByteArray path_;
    int fd_ = -1;
    bool completed_ = false;
};

// The samples are written as raw memory, so a big-endian host must swap them first: 0x1234 becomes
// 0x3412. The swap works on the unsigned value to keep the sign bit from spreading in the right
// shift.
std::int16_t toLittleEndian(std::int16_t v) {
    if constexpr (std::endian::native == std::endian::big) {
        const auto u = static_cast<std::uint16_t>(v);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>((u << 8) | (u >> 8)));
    }
    return v;
}

} // namespace

// A replacement core has to fill every member as well, since a render calls all of them.
NativeMusicExportWriter::Core NativeMusicExportWriter::Core::real() {
    Core core;
    core.create = sound_create;
    core.set = sound_set;
    core.setDrumDesign = sound_set_drum_design;
    core.setMusicalIntent = sound_set_musical_intent;
    core.setVoiceDuck = sound_set_voice_duck;
    core.render = sound_render;
    core.destroy = sound_destroy;
    return core;
}

NativeMusicExportWriter::Parameters
NativeMusicExportWriter::parameters(const MusicExportSnapshot& snapshot) {
    // A snapshot that fails these checks is refused, not adjusted; render() gets here before it
    // has a core or a file.
    if (!snapshot.mix.isValid() || !isUnit(snapshot.character) || !isUnit(snapshot.balance) ||
        !isUnit(snapshot.exportGain))
        fail(MusicExportError::invalid);

    // The same mapping as the live sound, at export gain, with nothing from outside.
    ParameterInputs in;
    in.mix = settledLegacyMix(snapshot.mix, snapshot.character);
    in.character = snapshot.character;
    in.balance = snapshot.balance;
    in.volume = snapshot.exportGain;
    in.playing = true;
    // Pulse and tempo are taken from the settled mix, so the mix has to be assigned first.
    in.pulseRate = in.mix.bpm;
    in.musicTempo = in.mix.tempo;
    const Parameters p = SessionParameters::compute(in).values;

    // One NaN or infinity in the computed values would otherwise go straight into the core.
    if (!std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); }))
        fail(MusicExportError::invalid);
    return p;
}

// The sizes follow from the length alone, so the header can be written before any audio. One
// second gives 176400 data bytes and a RIFF size of 176436, which counts everything after the
// first 8 bytes. At 300 seconds the data size is 52920000, well within 32 bits.
NativeMusicExportWriter::Header NativeMusicExportWriter::header(int seconds) {
    const auto s = static_cast<std::uint32_t>(std::clamp(seconds, 0, maxSeconds));
    const std::uint32_t bytesPerSecond = sampleRate * 4u;
    Header h{};
    putTag(h, 0, "RIFF");
    putU32(h, 4, bytesPerSecond * s + 36u);
    putTag(h, 8, "WAVE");
    putTag(h, 12, "fmt ");
    putU32(h, 16, 16);
    putU16(h, 20, 1); // PCM
    putU16(h, 22, 2); // channels
    putU32(h, 24, sampleRate);
    putU32(h, 28, bytesPerSecond);
    putU16(h, 32, 4);  // bytes per frame
    putU16(h, 34, 16); // bits per sample
    putTag(h, 36, "data");
    putU32(h, 40, bytesPerSecond * s);
    return h;
}

// The smaller of the two ramps wins, capped at 1. Frame 4410 is halfway through the fade-in, so g
// is 0.5 there. Even in a one-second export the ramps do not overlap: frames 8820 to 17639 have
// full gain.
float NativeMusicExportWriter::fadeGain(std::int64_t frame, std::int64_t frames) {
    const double in = static_cast<double>(frame) / static_cast<double>(fadeInFrames);
    const double out = static_cast<double>(frames - 1 - frame) / static_cast<double>(fadeOutFrames);
    const double g = std::min({in, out, 1.0});
    return static_cast<float>(smoothstep(g));
}

// The sample must be finite, which the render loop checks beforehand. The range is symmetric, so
// -32768 never occurs. A product of 0.5 scales to 16383.5 and becomes 16384; -0.5 becomes -16384.
std::int16_t NativeMusicExportWriter::pcm(float sample, float gain) {
    const float v = sample * gain;
    if (v < -1.0f) return -32767;
    const float scaled = std::min(v, 1.0f) * 32767.0f;
    // Half away from zero; exact in double for every float of this size.
    const double rounded = std::trunc(static_cast<double>(scaled) + std::copysign(0.5, scaled));
    return static_cast<std::int16_t>(rounded);
}

void NativeMusicExportWriter::render(const MusicExportSnapshot& snapshot, int seconds,
                                     const QUrl& target, MusicExportCancellation& cancellation,
                                     const std::function<void(double)>& progress,
                                     const Core& core) {
    if (seconds < minSeconds || seconds > maxSeconds || !target.isLocalFile() ||
        target.toLocalFile().isEmpty())
        fail(MusicExportError::invalid);

    const Parameters values = parameters(snapshot);

    // The handle is declared before the file, so on the way out the file is closed before the core
    // is destroyed.
    CoreHandle engine(core, core.create(sampleRate));
    if (!engine.get()) fail(MusicExportError::invalid);
    for (int id = 0; id < coreParameterCount; ++id)
        core.set(engine.get(), id, static_cast<float>(values[static_cast<std::size_t>(id)]));

    const DrumDesign drums = snapshot.drums.bounded();
    core.setDrumDesign(engine.get(), drums.mode, static_cast<std::uint16_t>(drums.kick),
                       static_cast<std::uint16_t>(drums.snare),
                       static_cast<std::uint16_t>(drums.hat), static_cast<float>(drums.x),
                       static_cast<float>(drums.y));
    // No announcement ever speaks over an export.
    core.setVoiceDuck(engine.get(), 1.0f);
    const MusicalIntent intent = snapshot.intent.cleaned();
    core.setMusicalIntent(engine.get(), intent.style, static_cast<float>(intent.mood));

    const Header head = header(seconds);
    // Created only now, when everything that can be refused beforehand has passed.
    OutputFile file(target.toLocalFile());
    file.write(head.data(), head.size());

    const std::int64_t frames = static_cast<std::int64_t>(sampleRate) * seconds;
    std::vector<float> left(blockFrames, 0.0f);
    std::vector<float> right(blockFrames, 0.0f);
    std::vector<std::int16_t> interleaved(2 * static_cast<std::size_t>(blockFrames), 0);
    std::int64_t written = 0;
    std::int64_t lastSecond = -1;
    bool cancelled = false;
    for (;;) {
        // Read before the length check, so that the flag is polled once more after the last block.
        cancelled = cancellation.isCancelled();
        if (written >= frames) break;
        if (cancelled) fail(MusicExportError::cancelled);
        // The last block is usually shorter: one second is five blocks of 8192 frames and one of
        // 3140.
        const auto count =
            static_cast<std::uint32_t>(std::min<std::int64_t>(frames - written, blockFrames));
        core.render(engine.get(), left.data(), right.data(), count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // A single bad sample ends the whole export, and the throw removes the file.
            if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                fail(MusicExportError::nonFinite);
            // The position in the whole piece, not in the block: the fade-in lasts 8820 frames and
            // so reaches into the second block.
            const std::int64_t y = written + i;
            // Full gain between the fades is exactly 1: skip the envelope there.
            const float gain =
                (y >= fadeInFrames && frames - 1 - y >= fadeOutFrames) ? 1.0f : fadeGain(y, frames);
            interleaved[2 * i] = toLittleEndian(pcm(left[i], gain));
            interleaved[2 * i + 1] = toLittleEndian(pcm(right[i], gain));
        }
        file.write(interleaved.data(), 4 * static_cast<std::size_t>(count));
        written += count;
        // Starting from -1 makes the first block report at once; after that a report comes only
        // when the count of whole seconds changes.
        if (written / sampleRate != lastSecond) {
            if (progress) progress(static_cast<double>(written) / static_cast<double>(frames));
            lastSecond = written / sampleRate;
        }
    }
    // A cancel that arrives while the last block is written still cancels.
    if (cancelled) fail(MusicExportError::cancelled);
    file.sync();
    file.complete();
    if (progress) progress(1.0);
}

} // namespace selvo
