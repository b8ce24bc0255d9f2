/*
 * Holds the streaming reader and the mixer against one full decode of the music file. A
 * SoundStream is opened at a time and read in pieces, and a StreamMixer takes streams over by id
 * and adds them to a buffer. Comparisons are exact to the sample, so a lost, doubled or shifted
 * frame fails a test.
 */
#include "engine/audio/SoundDecoder.h"
#include "engine/audio/SoundStream.h"
#include "engine/audio/StreamMixer.h"
#include "engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using engine::PcmSamples;
using engine::SoundStream;
using engine::StreamMixer;

namespace {

constexpr int kChannels = 2;  // the music is stereo

// The music decoded whole once, to hold the streamed pieces against.
const PcmSamples& WholeMusic() {
    static const PcmSamples whole = engine::SoundDecoder::Decode(audio_test::MusicFile());
    return whole;
}

// The frames [first, first + count) of the whole decode.
std::vector<std::int16_t> WholeFrames(std::size_t first, std::size_t count) {
    // Samples are interleaved, so frame 4096 starts at sample 8192. The range has to lie inside
    // the decode; nothing is clamped here.
    auto begin = WholeMusic().samples.begin() + static_cast<std::ptrdiff_t>(first * kChannels);
    return {begin, begin + static_cast<std::ptrdiff_t>(count * kChannels)};
}

// Seconds that land inside the frame, so the stream starts on it exactly.
double SecondsOf(std::size_t frame) { return (static_cast<double>(frame) + 0.5) / WholeMusic().sampleRate; }

std::vector<std::int16_t> Read(SoundStream& stream, int frames, int* got = nullptr) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * kChannels, 0);
    int read = stream.Read(out.data(), frames);
    if (got != nullptr) *got = read;
    // Cut to the frames really read, so a short read shows as a shorter vector and not as silence.
    out.resize(static_cast<std::size_t>(read) * kChannels);
    return out;
}

}  // namespace

TEST(SoundStream, ReadsTheMusicPieceByPieceAsTheWholeDecodeGivesIt) {
    auto stream = SoundStream::Open(audio_test::MusicFile(), 0.0, false);
    EXPECT_EQ(stream->FrameCount(), WholeMusic().FrameCount());
    for (std::size_t piece = 0; piece < 3; ++piece) {
        EXPECT_EQ(Read(*stream, 4096), WholeFrames(piece * 4096, 4096)) << "piece " << piece;
        EXPECT_EQ(stream->Position(), (piece + 1) * 4096);
    }
}

TEST(SoundStream, StartsWhereItIsAskedToAndAtTheEndLoopsOrEnds) {
    const std::size_t frames = WholeMusic().FrameCount();
    struct Case {
        bool loop;
        std::vector<std::int16_t> expected;
        std::size_t positionAfter;
        bool ended;
    };
    // Asked for 3000 frames with 1000 left, a looping stream goes on with frames 0 to 1999 in the
    // same read and stands at 2000; the other stops after 1000 and reports its end.
    std::vector<std::int16_t> wrapped = WholeFrames(frames - 1000, 1000);
    std::vector<std::int16_t> head = WholeFrames(0, 2000);
    wrapped.insert(wrapped.end(), head.begin(), head.end());
    for (const Case& c : {Case{true, wrapped, 2000, false}, Case{false, WholeFrames(frames - 1000, 1000), frames, true}}) {
        auto stream = SoundStream::Open(audio_test::MusicFile(), SecondsOf(frames - 1000), c.loop);
        EXPECT_EQ(stream->Position(), frames - 1000);
        EXPECT_EQ(Read(*stream, 3000), c.expected) << "loop " << c.loop;
        EXPECT_EQ(stream->Position(), c.positionAfter) << "loop " << c.loop;
        EXPECT_EQ(stream->Ended(), c.ended) << "loop " << c.loop;
        EXPECT_FALSE(stream->Failure().has_value());
    }
}

// The device's format is the music's own here, so what is mixed into silence is the music itself.
TEST(StreamMixer, MixesAStreamAsItPlaysHoldsItWhilePausedAndFinishesAtItsEnd) {
    const std::size_t frames = WholeMusic().FrameCount();
    const int bytes = 1024 * kChannels * static_cast<int>(sizeof(std::int16_t));
    StreamMixer mixer(WholeMusic().sampleRate, AUDIO_S16SYS, kChannels);
    // Starting 1500 frames before the end leaves 1024 for the first mix and 476 for the last.
    ASSERT_TRUE(mixer.Add(7, SoundStream::Open(audio_test::MusicFile(), SecondsOf(frames - 1500), false), 1.0f));
    auto mix = [&] {
        std::vector<std::int16_t> out(1024 * kChannels, 0);
        mixer.Mix(reinterpret_cast<std::uint8_t*>(out.data()), bytes);
        return out;
    };
    EXPECT_EQ(mix(), WholeFrames(frames - 1500, 1024));
    mixer.SetPaused(7, true);
    EXPECT_FALSE(mixer.IsSounding(7));
    // The mix after this one has to start where the first stopped, so a paused stream gives
    // silence and uses up no frames.
    EXPECT_EQ(mix(), std::vector<std::int16_t>(1024 * kChannels, 0));
    mixer.SetPaused(7, false);
    std::vector<std::int16_t> last = WholeFrames(frames - 476, 476);
    last.resize(1024 * kChannels, 0);
    EXPECT_EQ(mix(), last) << "the tail, then silence";
    EXPECT_FALSE(mixer.IsSounding(7));
    // Reaching the end is not a failure.
    EXPECT_TRUE(mixer.TakeFailures().empty());
    mixer.Remove(7);
    EXPECT_FALSE(mixer.Has(7));
}
