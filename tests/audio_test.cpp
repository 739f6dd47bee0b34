/*
 * Measures synthesized sounds by their samples, then checks the bookkeeping of the test double and
 * the behaviour of the SDL backend. The synth tests call plat::synthesize and reduce the result to
 * a length, a peak and a pitch, which they compare with the ranges in kShapes or with another
 * sound. Pitch comes from counting sign changes, either in a given time window or over the loud
 * part that peak() helps to find. The SDL tests run under the AudioSdl fixture, where useDriver()
 * has to come before SdlAudio::create() and TearDown puts the environment back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/fake/test_audio.h"
#include "backends/sdl/sdl_audio.h"
#include "engine/synth.h"

using plat::Pcm;

namespace {

// Largest int16_t value. The limits below are integer fractions of it: a quarter is 8191, six
// tenths 19660, a fiftieth 655, a hundredth 327 and a two-hundredth 163.
constexpr int kFullScale = 32767;

// The cast keeps the division in floating point: 2205 samples at 44100 give 0.05, where integers
// would give 0. The rate must not be zero.
double seconds(const Pcm& p) {
    return static_cast<double>(p.samples.size()) / p.rate;
}

// Rounds to the nearest sample and clamps to the end, so a window that reaches past the sound
// shrinks instead of reading out of range. 0.06 s at 44100 is index 2646.
size_t at(const Pcm& p, double sec) {
    return std::min(p.samples.size(), static_cast<size_t>(std::lround(sec * p.rate)));
}

// Rough pitch of [from, to) seconds: half the sign changes per second.
double crossingHz(const Pcm& p, double from, double to) {
    // If the window starts past the end, both indices clamp to the size and the final division is
    // 0/0. The NaN fails whichever comparison uses it, so a sound too short for its window cannot
    // pass unnoticed.
    const size_t a = at(p, from), b = at(p, to);
    int prev = 0;
    long crossings = 0;
    for (size_t i = a; i < b; ++i) {
        const int s = p.samples[i];
        // Zeros leave prev alone, so +5, 0, -5 counts as one crossing and +5, 0, +5 as none.
        if (s == 0) continue;
        // prev is 0 only until the first nonzero sample, which has nothing to cross from.
        if (prev != 0 && (s > 0) != (prev > 0)) ++crossings;
        prev = s;
    }
    // A cycle crosses zero twice: a 440 Hz tone lasting 0.5 s has about 440 crossings, and 440 / 2
    // / 0.5 gives 440 again.
    return static_cast<double>(crossings) / 2.0 / (static_cast<double>(b - a) / p.rate);
}

// Widening to int before abs lets -32768 become 32768, which int16_t cannot hold. An empty sound
// has peak 0.
int peak(const Pcm& p) {
    int m = 0;
    for (int16_t s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
}

// Pitch over the part that is actually heard (above 1% of the peak), so a quiet tail does not
// water it down.
double crossingHz(const Pcm& p) {
    // With a peak of 12000 the floor is 120. The comparison below is strict, so in an all-zero
    // sound, where the floor is 0, no sample counts as loud.
    const int floor = peak(p) / 100;
    const auto loud = [&](int16_t s) { return std::abs(static_cast<int>(s)) > floor; };
    const auto first = std::find_if(p.samples.begin(), p.samples.end(), loud);
    // base() of the reverse iterator points one past the last loud sample, which makes [first,
    // last) a half-open range like the one the other overload takes.
    const auto last = std::find_if(p.samples.rbegin(), p.samples.rend(), loud).base();
    // With nothing loud, first is the end and last is the beginning. Returning 0 here avoids
    // handing on a reversed window.
    if (first >= last) return 0.0;
    // The indices travel as seconds and at() rounds them back to the same samples.
    return crossingHz(p, static_cast<double>(first - p.samples.begin()) / p.rate,
                      static_cast<double>(last - p.samples.begin()) / p.rate);
}

// What each sound should be like: length and where its pitch sits.
struct Shape {
    const char* name;
    double minSec, maxSec;
    double minHz, maxHz;
};

// Names are case-sensitive: "Button" and "button" are two different sounds. The tests that loop
// over this table measure only what has a row here, so a new sound needs one as well as a place in
// the list test below.
const Shape kShapes[] = {
    {"bgSound", 8.0, 16.0, 200.0, 1500.0},  // melody around the fifth octave
    {"Button", 0.05, 0.25, 60.0, 400.0},    // low thunk
    {"button", 0.2, 0.8, 700.0, 2500.0},    // bright chime
    {"object", 0.3, 0.8, 1000.0, 4000.0},   // high arpeggio
    {"click", 0.01, 0.08, 2000.0, 9000.0},  // sharp tick
    {"Wrong", 0.2, 0.5, 100.0, 600.0},      // low falling pair
    {"Locked", 0.1, 0.35, 400.0, 3000.0},   // metal clacks
};

TEST(AudioSynth, AssetListIsExactlyTheSevenSounds) {
    std::vector<std::string> names = plat::assetNames();
    // Sorting removes any dependence on the order assetNames() uses. Byte order puts capitals
    // first, hence "Wrong" before "bgSound" in the expected list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Button", "Locked", "Wrong", "bgSound", "button",
                                               "click", "object"}));
}

TEST(AudioSynth, EachSoundHasItsLengthPitchAndHeadroom) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const Pcm p = plat::synthesize(s.name, 44100);
        // Fatal checks, because the measurements below divide by the rate and need samples to work
        // on.
        ASSERT_EQ(p.rate, 44100);
        ASSERT_FALSE(p.samples.empty());
        EXPECT_GE(seconds(p), s.minSec);
        EXPECT_LE(seconds(p), s.maxSec);
        EXPECT_GE(crossingHz(p), s.minHz);
        EXPECT_LE(crossingHz(p), s.maxHz);
        // Audible, but never at full scale.
        EXPECT_GT(peak(p), kFullScale / 4);
        // The limits are 8191 and 19660, so the peak has to fall strictly between them.
        EXPECT_LT(peak(p), kFullScale * 6 / 10);
    }
}

TEST(AudioSynth, TuneAndOneEffectTogetherStayBelowFullScale) {
    // The sum of two peaks is the most a mix can reach, so nothing has to be mixed. The limit per
    // sound is not enough by itself: two peaks just under 19660 would add up to more than 32767.
    const int music = peak(plat::synthesize("bgSound", 44100));
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        if (std::string(s.name) == "bgSound") continue;
        EXPECT_LT(music + peak(plat::synthesize(s.name, 44100)), kFullScale);
    }
}

TEST(AudioSynth, EffectsStartAndEndAtSilence) {
    for (const Shape& s : kShapes) {
        if (std::string(s.name) == "bgSound") continue;
        SCOPED_TRACE(s.name);
        const Pcm p = plat::synthesize(s.name, 44100);
        ASSERT_GE(p.samples.size(), 2u);
        // Within 327 of zero at both ends, so that starting or stopping the sound makes no audible
        // jump. The tune is left out because it loops and has its own seam test.
        EXPECT_LE(std::abs(p.samples.front()), kFullScale / 100);
        EXPECT_LE(std::abs(p.samples.back()), kFullScale / 100);
    }
}

TEST(AudioSynth, TuneLoopsWithoutAJumpAtTheSeam) {
    const Pcm p = plat::synthesize("bgSound", 44100);
    ASSERT_GT(p.samples.size(), 2u);
    std::vector<int> steps;
    // Collects the size of each step between neighbouring samples. More than two samples were
    // asserted above, so the list cannot be empty when it is indexed.
    for (size_t i = 1; i < p.samples.size(); ++i) {
        steps.push_back(std::abs(p.samples[i] - p.samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // Multiplying before dividing keeps the index exact and below the size: 400000 steps give
    // index 396000.
    const int typical = steps[steps.size() * 99 / 100];
    const int seam = std::abs(p.samples.front() - p.samples.back());
    // Played end to end the seam must be just another step of the waveform.
    EXPECT_LE(seam, typical) << "99th percentile step " << typical;
    // An absolute limit of 655 as well, since a tune full of big steps would make the percentile a
    // loose one.
    EXPECT_LE(seam, kFullScale / 50);
}

TEST(AudioSynth, ThunkAndChimeAreFarApart) {
    const Pcm thunk = plat::synthesize("Button", 44100);
    const Pcm chime = plat::synthesize("button", 44100);
    // Stricter than the table, whose ranges would allow 400 Hz against 700 Hz and even a chime
    // shorter than the thunk.
    EXPECT_GT(crossingHz(chime), 3.0 * crossingHz(thunk));
    EXPECT_GT(seconds(chime), 2.0 * seconds(thunk));
}

TEST(AudioSynth, ArpeggioRises) {
    const Pcm p = plat::synthesize("object", 44100);
    // First note alone against the time of the last note.
    EXPECT_GT(crossingHz(p, 0.0, 0.06), 0.0);
    // The check above rules out a silent first window, for which 1.6 times zero would let nearly
    // anything pass.
    EXPECT_GT(crossingHz(p, 0.29, 0.35), 1.6 * crossingHz(p, 0.0, 0.06));
}

TEST(AudioSynth, WrongFallsAndLockedIsHigherAndShorter) {
    const Pcm wrong = plat::synthesize("Wrong", 44100);
    const Pcm locked = plat::synthesize("Locked", 44100);
    // Compares an early and a late window. What lies between 0.13 and 0.18 s is in neither, so a
    // change of note there disturbs neither reading.
    EXPECT_GT(crossingHz(wrong, 0.02, 0.13), 1.1 * crossingHz(wrong, 0.18, 0.3));
    EXPECT_GT(crossingHz(locked), 2.0 * crossingHz(wrong));
    EXPECT_LT(seconds(locked), seconds(wrong));
}

TEST(AudioSynth, OtherRatesKeepLengthAndPitch) {
    for (const Shape& s : kShapes) {
        const Pcm ref = plat::synthesize(s.name, 44100);
        // One rate is exactly half the reference and the other is no whole multiple of it, so a
        // length or pitch tied to sample counts instead of seconds shows up.
        for (int rate : {22050, 48000}) {
            SCOPED_TRACE(std::string(s.name) + " @" + std::to_string(rate));
            const Pcm p = plat::synthesize(s.name, rate);
            EXPECT_EQ(p.rate, rate);
            EXPECT_NEAR(seconds(p), seconds(ref), 0.001);
            EXPECT_NEAR(crossingHz(p), crossingHz(ref), 0.1 * crossingHz(ref));
        }
    }
}

// The page makes the tune at half its output rate to save memory: that must be the same music,
// sample for sample at the points both rates share (nothing in it is fast enough to be lost).
TEST(AudioSynth, TuneAtHalfTheRateIsTheSameMusic) {
    // Only the tune at the high rate is halved: at 22050 it keeps its rate, and an effect keeps
    // 48000.
    EXPECT_EQ(plat::synthRate("bgSound", 48000), 24000);
    EXPECT_EQ(plat::synthRate("bgSound", 22050), 22050);
    EXPECT_EQ(plat::synthRate("button", 48000), 48000);
    const Pcm full = plat::synthesize("bgSound", 48000), half = plat::synthesize("bgSound", 24000);
    // Exactly double, not nearly so; this also keeps index 2 * i in range in the loop below.
    ASSERT_EQ(full.samples.size(), 2 * half.samples.size());
    int worst = 0;
    for (size_t i = 0; i < half.samples.size(); ++i)
        worst = std::max(worst, std::abs(half.samples[i] - full.samples[2 * i]));
    // Allows a difference of 163 out of 32767 at the worst shared point.
    EXPECT_LE(worst, kFullScale / 200);
}

TEST(AudioSynth, SameInputSameSamples) {
    for (const std::string& name : plat::assetNames()) {
        SCOPED_TRACE(name);
        // Compares whole sample vectors from two calls, so any state or randomness carried from
        // one call to the next would show.
        EXPECT_EQ(plat::synthesize(name, 44100).samples, plat::synthesize(name, 44100).samples);
    }
}

TEST(AudioSynth, UnknownNameOrBadRateGivesNothing) {
    EXPECT_TRUE(plat::synthesize("BUTTON", 44100).samples.empty());
    EXPECT_TRUE(plat::synthesize("", 44100).samples.empty());
    EXPECT_TRUE(plat::synthesize("click", 0).samples.empty());
    EXPECT_TRUE(plat::synthesize("click", -44100).samples.empty());
}

TEST(AudioSynth, WavImageReadsBackThroughSdl) {
    const Pcm p = plat::synthesize("object", 22050);
    const std::vector<uint8_t> wav = plat::toWav(p);
    SDL_AudioSpec got{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close the reader. SDL_RWFromConstMem reads wav in place, so the vector has
    // to stay alive until the load is done.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &got,
                             &buf, &len),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(got.freq, 22050);
    EXPECT_EQ(got.format, AUDIO_S16LSB);
    EXPECT_EQ(got.channels, 1);
    // Two bytes for each mono sample. This is fatal because the loop below reads that many bytes
    // from buf.
    ASSERT_EQ(len, p.samples.size() * 2);
    std::vector<int16_t> back(p.samples.size());
    for (size_t i = 0; i < back.size(); ++i) {
        // Joins the little-endian bytes by hand, so the byte order of the host does not matter.
        // The cast restores the sign: FF FF is 65535 and becomes -1.
        back[i] = static_cast<int16_t>(buf[2 * i] | (buf[2 * i + 1] << 8));
    }
    SDL_FreeWAV(buf);
    EXPECT_EQ(back, p.samples);
}

TEST(AudioTestDouble, KnowsExactlyTheSynthesizedNames) {
    const plat::TestAudio audio;
    for (const std::string& name : plat::assetNames()) EXPECT_TRUE(audio.has(name)) << name;
    for (const char* name : {"BUTTON", "bgsound", "Click", "", "object "}) {
        EXPECT_FALSE(audio.has(name)) << '"' << name << '"';
    }
}

TEST(AudioTestDouble, UnknownNameReturnsZeroAndWarnsOncePerName) {
    plat::TestAudio audio;
    testing::internal::CaptureStderr();
    // Two names in four calls: "door" three times with different loop counts and "Door" once. Case
    // makes them separate names, each with its own warning.
    EXPECT_EQ(audio.play("door", 0), 0);
    EXPECT_EQ(audio.play("door", plat::kLoopForever), 0);
    EXPECT_EQ(audio.play("Door", 0), 0);
    EXPECT_EQ(audio.play("door", 3), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio.warnings(), (std::vector<std::string>{"door", "Door"}));
    // Counts line breaks, so a warning has to stay on a single line for this to hold.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("\"Door\""), std::string::npos) << err;
    // Failed plays are recorded too, but they do not count as playing.
    EXPECT_EQ(audio.plays().size(), 4u);
    EXPECT_TRUE(audio.playing().empty());
}

TEST(AudioTestDouble, RecordsPlaysInOrderAndStopAllSilencesAll) {
    using Play = plat::TestAudio::Play;
    plat::TestAudio audio;
    const int music = audio.play("bgSound", plat::kLoopForever);
    const int thunk = audio.play("Button", 0);
    const int bad = audio.play("nope", 0);
    const int tick = audio.play("click", 2);
    EXPECT_GT(music, 0);
    EXPECT_GT(thunk, music);
    EXPECT_EQ(bad, 0);
    EXPECT_GT(tick, thunk);
    // The history keeps call order and holds the failed play with id 0, while the ids of
    // successful plays keep growing around it.
    EXPECT_EQ(audio.plays(), (std::vector<Play>{{"bgSound", plat::kLoopForever, music},
                                                {"Button", 0, thunk},
                                                {"nope", 0, 0},
                                                {"click", 2, tick}}));
    EXPECT_TRUE(audio.isPlaying("bgSound"));
    EXPECT_TRUE(audio.isPlaying("click"));
    EXPECT_FALSE(audio.isPlaying("nope"));

    audio.stopAll();
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_FALSE(audio.isPlaying("bgSound"));
    EXPECT_EQ(audio.stopAllCount(), 1);
    // stopAll() empties what is playing but leaves the history alone.
    EXPECT_EQ(audio.plays().size(), 4u);

    const int again = audio.play("object", 0);
    // Ids go on rising after stopAll(), so an old id cannot be mistaken for a new sound.
    EXPECT_GT(again, tick);
    EXPECT_EQ(audio.playing(), (std::vector<Play>{{"object", 0, again}}));
}

// Points SDL at a given audio driver for one test and puts the old setting back after.
class AudioSdl : public testing::Test {
  protected:
    void useDriver(const char* driver) {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        // Call this once in a test: a second call would save the first test driver as the old
        // setting.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    void TearDown() override {
        // An empty optional means the variable was not set, which is not the same as set to an
        // empty string, so it is removed again. A test that never calls useDriver() would lose an
        // existing setting here.
        if (saved_) {
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(AudioSdl, DummyDeviceLoadsPlaysAndStops) {
    useDriver("dummy");
    const std::unique_ptr<plat::Audio> base = plat::SdlAudio::create();
    ASSERT_NE(base, nullptr);
    // The measuring calls exist on SdlAudio, not on the interface. A cast to the wrong type throws
    // and fails the test.
    auto& audio = dynamic_cast<plat::SdlAudio&>(*base);
    if (!audio.opened()) GTEST_SKIP() << "even the dummy audio driver would not open";

    for (const std::string& name : plat::assetNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(audio.has(name));
        EXPECT_NEAR(audio.loadedSeconds(name), seconds(plat::synthesize(name, 44100)), 0.002);
    }

    const int music = audio.play("bgSound", plat::kLoopForever);
    const int tick = audio.play("click", 0);
    EXPECT_GT(music, 0);
    EXPECT_GT(tick, 0);
    EXPECT_NE(music, tick);
    // The short click may already be over, so only a lower bound is possible.
    EXPECT_GE(audio.playingCount(), 1);  // the endless tune cannot have ended yet

    audio.stopAll();
    EXPECT_EQ(audio.playingCount(), 0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.play("door", 0), 0);
    EXPECT_EQ(audio.play("door", 0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioSdl, SoundsMadeOnTheWorkerAreTheSameSounds) {
    useDriver("dummy");
    const std::unique_ptr<plat::Audio> base = plat::SdlAudio::create();
    auto& audio = dynamic_cast<plat::SdlAudio&>(*base);
    // Called before opened() is asked, unlike in the test above, so sounds may still be in the
    // making when play() wants them.
    audio.prepare();
    if (!audio.opened()) GTEST_SKIP() << "even the dummy audio driver would not open";
    // Asked for at once: each is either made by the worker (and waited for) or made here.
    EXPECT_GT(audio.play("bgSound", plat::kLoopForever), 0);
    for (const std::string& name : plat::assetNames()) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(audio.loadedSeconds(name), seconds(plat::synthesize(name, 44100)), 0.002);
    }
    EXPECT_GE(audio.playingCount(), 1);
    audio.prepare();  // a second call starts nothing more
}

TEST_F(AudioSdl, WithoutADeviceStaysSilentButAnswers) {
    useDriver("no-such-driver");
    testing::internal::CaptureStderr();
    const std::unique_ptr<plat::Audio> base = plat::SdlAudio::create();
    ASSERT_NE(base, nullptr);
    auto& audio = dynamic_cast<plat::SdlAudio&>(*base);
    EXPECT_FALSE(audio.opened());
    audio.prepare();  // tries no second time
    // Exactly one line for create() and prepare() together, so the failed open is reported once.
    const std::string openErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(openErr.begin(), openErr.end(), '\n'), 1) << openErr;

    for (const std::string& name : plat::assetNames()) EXPECT_TRUE(audio.has(name)) << name;
    // A known name gets a positive id even though nothing sounds, so callers need no special case
    // for a machine without audio.
    EXPECT_GT(audio.play("bgSound", plat::kLoopForever), 0);
    EXPECT_EQ(audio.playingCount(), 0);
    EXPECT_EQ(audio.loadedSeconds("bgSound"), 0.0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.play("Bgsound", 0), 0);
    EXPECT_EQ(audio.play("Bgsound", 0), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Nothing to compare: the call just has to return when there is no device.
    audio.stopAll();
}

}  // namespace
