#include "engine/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

namespace plat {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Raised-cosine rise from 0 to 1 over `len` seconds: no corner for the ear to hear as a click.
double rise(double t, double len) {
    if (t <= 0.0) return 0.0;
    if (t >= len) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Partial {
    double ratio;
    double gain;
};

struct Note {
    double start;   // seconds
    double length;  // seconds; the note reaches exactly zero here
    double hz;
    double gain;
    double attack;   // seconds
    double decay;    // time constant of the exponential fall, seconds
    double release;  // fade before the end, seconds
};

// Float mix bus; `wrap` folds anything past the end back onto the start, which is what makes
// the tune loop without a seam: the tails of the last bar ring on into the first.
struct Bus {
    int rate;
    // Single precision: far finer than the 16 bits it ends in, and half the memory of the
    // tune's buffer (which the page must hold at once).
    std::vector<float> v;
    bool wrap = false;

    Bus(int r, double seconds, bool w = false)
        : rate(r), v(static_cast<size_t>(std::lround(seconds * r)), 0.0), wrap(w) {}

    void add(long index, double x) {
        const long n = static_cast<long>(v.size());
        if (n == 0) return;
        if (wrap) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        v[static_cast<size_t>(index)] += static_cast<float>(x);
    }

    // One enveloped note made of harmonic (or not) partials; partials above Nyquist are left
    // out rather than folded back as noise.
    void tone(const Note& n, std::span<const Partial> partials) {
        const long first = std::lround(n.start * rate);
        const long count = std::lround(n.length * rate);
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            double env = rise(t, n.attack) * std::exp(-t / n.decay);
            env *= rise(n.length - t, n.release);
            if (env == 0.0) continue;
            double s = 0.0;
            for (const Partial& p : partials) {
                const double hz = n.hz * p.ratio;
                if (hz >= rate / 2.0) continue;
                s += p.gain * std::sin(kTwoPi * hz * t);
            }
            add(first + i, n.gain * env * s);
        }
    }

    // Peak-normalise to `peak` of full scale and round to 16 bit. The tune sits at 0.4 and
    // effects at 0.55 so the mixer can add one effect over the music without clipping.
    Pcm finish(double peak) const {
        Pcm out;
        out.rate = rate;
        double maxAbs = 0.0;
        for (double x : v) maxAbs = std::max(maxAbs, std::abs(x));
        const double scale = maxAbs > 0.0 ? peak * 32767.0 / maxAbs : 0.0;
        out.samples.reserve(v.size());
        for (double x : v) {
            const double y = std::clamp(std::round(x * scale), -32767.0, 32767.0);
            out.samples.push_back(static_cast<int16_t>(y));
        }
        return out;
    }
};

// Fixed-seed noise so the percussive sounds come out identical every run.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// A small music-box waltz in C: eight bars of 3/4, the last bar on G7 so the loop falls
// back onto the opening C chord.
Pcm bgSound(int rate) {
    constexpr double beat = 0.5;
    constexpr int bars = 8;
    Bus bus(rate, bars * 3 * beat, true);

    struct Written {
        int note;
        int beats;  // 0: the bar has no more notes
    };
    static constexpr Written melody[bars][3] = {
        {{76, 2}, {79, 1}, {}},      {{81, 1}, {79, 1}, {76, 1}}, {{77, 2}, {81, 1}, {}},
        {{79, 2}, {74, 1}, {}},      {{76, 1}, {79, 1}, {84, 1}}, {{83, 1}, {81, 1}, {76, 1}},
        {{74, 1}, {77, 1}, {81, 1}}, {{79, 1}, {77, 1}, {74, 1}},
    };
    struct Harmony {
        int root;
        int upper[2];
    };
    static constexpr Harmony harmony[bars] = {
        {48, {64, 67}}, {45, {60, 64}}, {41, {57, 60}}, {43, {59, 62}},
        {48, {64, 67}}, {45, {60, 64}}, {41, {57, 60}}, {43, {59, 65}},
    };
    static constexpr Partial bell[] = {{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.06}};
    static constexpr Partial soft[] = {{1.0, 1.0}, {2.0, 0.12}};

    for (int bar = 0; bar < bars; ++bar) {
        const double barStart = bar * 3 * beat;
        double at = barStart;
        for (const Written& w : melody[bar]) {
            if (w.beats == 0) break;
            // Each note rings a little past its written length so the line stays legato.
            bus.tone({at, w.beats * beat + 0.3, midiHz(w.note), 0.5, 0.006, 0.55, 0.12}, bell);
            at += w.beats * beat;
        }
        const Harmony& h = harmony[bar];
        bus.tone({barStart, 3 * beat, midiHz(h.root), 0.55, 0.012, 0.9, 0.15}, soft);
        for (int b = 1; b < 3; ++b) {
            for (int up : h.upper) {
                bus.tone({barStart + b * beat, beat, midiHz(up), 0.12, 0.01, 0.2, 0.1}, soft);
            }
        }
    }

    // Two soft echoes of the dry tune, folded round the loop like everything else. Worked in
    // place: the dry values of the last two delays are kept aside as they are overwritten;
    // the ones before the start come from the end, which is still dry.
    const long n = static_cast<long>(bus.v.size());
    const long delay = std::lround(0.375 * rate);
    if (n > 2 * delay) {
        std::vector<float> dry(static_cast<size_t>(2 * delay));
        auto& v = bus.v;
        auto original = [&](long j) {
            return j < 0 ? v[static_cast<size_t>(j + n)]
                         : dry[static_cast<size_t>(j % (2 * delay))];
        };
        for (long i = 0; i < n; ++i) {
            const double echo = 0.22 * original(i - delay) + 0.08 * original(i - 2 * delay);
            dry[static_cast<size_t>(i % (2 * delay))] = v[static_cast<size_t>(i)];
            v[static_cast<size_t>(i)] += static_cast<float>(echo);
        }
    }
    return bus.finish(0.4);
}

// Low wooden thunk: a body tone that drops in pitch, one wood resonance and a dull knock of
// filtered noise, all gone in about a tenth of a second.
Pcm woodButton(int rate) {
    constexpr double length = 0.12;
    Bus bus(rate, length);
    Noise noise(0x5eed1u);
    double bodyPhase = 0.0;
    double lowpass = 0.0;
    const double lpCoeff = 1.0 - std::exp(-kTwoPi * 1800.0 / rate);
    for (size_t i = 0; i < bus.v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double bodyHz = 120.0 + 90.0 * std::exp(-t / 0.012);
        bodyPhase += kTwoPi * bodyHz / rate;
        const double body = rise(t, 0.0015) * std::exp(-t / 0.03) * std::sin(bodyPhase);
        const double wood =
            0.3 * rise(t, 0.001) * std::exp(-t / 0.012) * std::sin(kTwoPi * 470.0 * t);
        lowpass += lpCoeff * (noise.next() - lowpass);
        const double knock = 0.5 * rise(t, 0.0008) * std::exp(-t / 0.004) * lowpass;
        bus.v[i] = static_cast<float>((body + wood + knock) * rise(length - t, 0.02));
    }
    return bus.finish(0.55);
}

// Bright rising fifth, A5 then E6, with a touch of bell overtone.
Pcm chimeButton(int rate) {
    constexpr double length = 0.5;
    Bus bus(rate, length);
    static constexpr Partial chime[] = {{1.0, 1.0}, {2.0, 0.3}, {2.76, 0.1}, {4.0, 0.05}};
    bus.tone({0.0, length, midiHz(81), 0.8, 0.003, 0.14, 0.06}, chime);
    bus.tone({0.11, length - 0.11, midiHz(88), 1.0, 0.003, 0.16, 0.06}, chime);
    return bus.finish(0.55);
}

// Five-note climb C6 E6 G6 C7 E7 with glassy odd overtones and a quick shimmer on top.
Pcm objectArpeggio(int rate) {
    constexpr double length = 0.55;
    constexpr double step = 0.07;
    Bus bus(rate, length);
    static constexpr Partial glass[] = {{1.0, 1.0}, {3.0, 0.2}, {4.2, 0.08}};
    const int notes[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k) {
        const double start = k * step;
        bus.tone({start, length - start, midiHz(notes[k]), 0.7 + 0.08 * k, 0.002, 0.11, 0.08},
                 glass);
    }
    for (size_t i = 0; i < bus.v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        bus.v[i] *= static_cast<float>(1.0 - 0.18 * (0.5 - 0.5 * std::cos(kTwoPi * 19.0 * t)));
    }
    return bus.finish(0.55);
}

// Dial detent: two metallic pings and a hiss of high-passed noise, over in a few ms.
Pcm dialClick(int rate) {
    constexpr double length = 0.035;
    Bus bus(rate, length);
    Noise noise(0xc11c4u);
    double prev = 0.0;
    for (size_t i = 0; i < bus.v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double onset = rise(t, 0.0003);
        double s = std::exp(-t / 0.003) * std::sin(kTwoPi * 3200.0 * t);
        if (5400.0 < rate / 2.0) s += 0.5 * std::exp(-t / 0.002) * std::sin(kTwoPi * 5400.0 * t);
        const double n = noise.next();
        s += 0.4 * std::exp(-t / 0.0015) * (n - prev);
        prev = n;
        bus.v[i] = static_cast<float>(onset * s * rise(length - t, 0.008));
    }
    return bus.finish(0.55);
}

// A refusal: two low, reedy notes falling a minor third, "uh-uh", soft enough to repeat.
Pcm wrongBuzz(int rate) {
    constexpr double length = 0.34;
    Bus bus(rate, length);
    static constexpr Partial reed[] = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.3}, {4.0, 0.12}};
    bus.tone({0.0, 0.15, midiHz(55), 0.9, 0.006, 0.2, 0.03}, reed);
    bus.tone({0.16, length - 0.16, midiHz(52), 1.0, 0.006, 0.14, 0.05}, reed);
    return bus.finish(0.55);
}

// A latch that will not give: two dull metal clacks, the second weaker, each a short ring
// over a knock of noise.
Pcm latchRattle(int rate) {
    constexpr double length = 0.22;
    Bus bus(rate, length);
    Noise noise(0x10c6edu);
    double lowpass = 0.0;
    const double lpCoeff = 1.0 - std::exp(-kTwoPi * 2500.0 / rate);
    const double starts[] = {0.0, 0.085};
    const double gains[] = {1.0, 0.6};
    for (size_t i = 0; i < bus.v.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        lowpass += lpCoeff * (noise.next() - lowpass);
        double s = 0.0;
        for (int k = 0; k < 2; ++k) {
            const double u = t - starts[k];
            if (u < 0.0) continue;
            const double ring = std::exp(-u / 0.018) * (std::sin(kTwoPi * 820.0 * u) +
                                                        0.4 * std::sin(kTwoPi * 1370.0 * u));
            const double knock = 0.6 * std::exp(-u / 0.004) * lowpass;
            s += gains[k] * rise(u, 0.0006) * (ring + knock);
        }
        bus.v[i] = static_cast<float>(s * rise(length - t, 0.02));
    }
    return bus.finish(0.55);
}

struct Maker {
    std::string_view name;
    Pcm (*make)(int rate);
};
// In name order, as assetNames lists them; a constant table rather than a map built at start.
constexpr Maker kMakers[] = {
    {"Button", woodButton},     {"Locked", latchRattle}, {"Wrong", wrongBuzz},
    {"bgSound", bgSound},       {"button", chimeButton}, {"click", dialClick},
    {"object", objectArpeggio},
};

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xffff);
    putU16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::string> assetNames() {
    std::vector<std::string> names;
    for (const Maker& m : kMakers) names.emplace_back(m.name);
    return names;
}

int synthRate(const std::string& name, int outputRate) {
    return name == "bgSound" && outputRate >= 32000 ? outputRate / 2 : outputRate;
}

Pcm synthesize(const std::string& name, int rate) {
    for (const Maker& m : kMakers)
        if (m.name == name) return rate > 0 ? m.make(rate) : Pcm{rate, {}};
    return Pcm{rate, {}};
}

std::vector<uint8_t> toWav(const Pcm& pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const auto rate = static_cast<uint32_t>(pcm.rate);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);  // integer PCM
    putU16(out, 1);  // mono
    putU32(out, rate);
    putU32(out, rate * 2);  // bytes per second
    putU16(out, 2);         // bytes per frame
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (int16_t s : pcm.samples) putU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace plat
