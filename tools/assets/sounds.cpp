/*
 * Turns manifest rows into mono MP3 files by synthesizing their samples in code. SynthesizeSound
 * sizes the buffer from lengthMs and picks a generator by row.kind: Effect for "se", Tune for
 * "bgm", Voice for anything else. It then scales the result to a fixed peak and fades both edges.
 * Each generator seeds its Rng from HashText(row.path), so the randomness is tied to the path and
 * not to the run. WriteSound encodes at a constant bit rate and overwrites the first MP3 frame
 * with LAME's tag frame. PrepareEncoder does one throwaway encode before threads share LAME.
 */
#include "sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pictures.h"   // Rng, HashText

namespace {

constexpr double kTau = 6.283185307179586;

// Reads optional argument i as a number; a missing argument gives the fallback, but text that atof
// cannot parse gives 0.
double Arg(const AssetRow& row, size_t i, double fallback) {
    return i < row.args.size() ? std::atof(row.args[i].c_str()) : fallback;
}

// Standard MIDI mapping with note 69 at 440 Hz; e.g. 60 gives 440 * 2^(-9/12) ≈ 261.6 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A few building blocks. Phases are kept by the caller so pitches can glide.
double Square(double phase, double duty = 0.5) { return std::fmod(phase, 1.0) < duty ? 1.0 : -1.0; }
// Maps the phase fraction 0..1 linearly onto -1..1.
double Saw(double phase) { return 2.0 * std::fmod(phase, 1.0) - 1.0; }
// Fraction 0.5 gives 1, fractions 0 and 1 give -1, and 0.25 gives 0.
double Triangle(double phase) { return 1.0 - 4.0 * std::fabs(std::fmod(phase, 1.0) - 0.5); }

struct OnePole {   // a gentle low-pass
    double y = 0;
    double Step(double x, double cutoffHz) {
        // The smoothing factor grows with the cutoff; at 900 Hz, 2π*900/44100 ≈ 0.128, so a ≈ 0.12
        // of the gap is closed each sample.
        const double a = 1.0 - std::exp(-kTau * std::min(cutoffHz, 20000.0) / kSampleRate);
        y += a * (x - y);
        return y;
    }
};

struct BandPass {   // resonator for formants and coloured noise
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x, double hz, double q) {
        // Band-pass biquad whose peak gain is 1 at hz, with q setting the width. The coefficients
        // are recomputed every sample so the centre can sweep, and hz is capped below the 22050 Hz
        // Nyquist limit.
        const double w = kTau * std::min(hz, 18000.0) / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
        const double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Stretches rng.Unit() by 2x-1 around zero.
double Noise(Rng& rng) { return rng.Unit() * 2.0 - 1.0; }

// Attack-release envelope over [0, len) seconds.
double Envelope(double t, double len, double attack, double release) {
    // Linear ramps in and out, taking the smaller of the two. With len 1, attack 0.1 and release
    // 0.25: t=0.05 gives 0.5 and t=0.9 gives 0.4.
    if (t < 0 || t >= len) return 0;
    double e = 1;
    if (t < attack) e = t / attack;
    if (len - t < release) e = std::min(e, (len - t) / release);
    return e;
}

void Normalise(std::vector<float>& s, double peak) {
    double m = 0;
    for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (m < 1e-9) return;
    const double k = peak / m;
    for (float& v : s) v = static_cast<float>(v * k);
}

// Short fades so no file starts or ends with a click.
void FadeEdges(std::vector<float>& s) {
    // The fade is 220 samples (5 ms), or a quarter of a short clip; a 400-sample clip fades over
    // 100 samples at each end.
    const size_t n = std::min<size_t>(s.size() / 4, kSampleRate / 200);
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / n;
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

// --- effects -------------------------------------------------------------------------

bool Effect(const AssetRow& row, std::vector<float>& out, std::string& error) {
    // Argument 0 names the recipe and later arguments are recipe-specific. With no arguments the
    // recipe is "", which fails on the first sample; an empty buffer returns true without checking
    // it.
    const std::string recipe = row.args.empty() ? "" : row.args[0];
    const size_t n = out.size();
    const double len = static_cast<double>(n) / kSampleRate;
    Rng rng(HashText(row.path));
    // Phases count cycles (Hz / sample rate per sample), so frequency changes never jump the
    // waveform.
    double phase = 0, phase2 = 0;
    OnePole lp;
    BandPass bp;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate, u = t / len;
        double v = 0;
        if (recipe == "blip") {
            // The pitch rises 20% over the clip, e.g. 1000 Hz to 1200 Hz, under a fast exp(-30t)
            // decay.
            phase += Arg(row, 1, 1000) * (1 + 0.2 * u) / kSampleRate;
            v = 0.5 * Square(phase) * std::exp(-t * 30);
        } else if (recipe == "chime" || recipe == "fall") {
            // A second note, read from argument 2, starts at 40% of the clip. tn restarts the
            // decay for it, while the phase carries on.
            const bool second = u >= 0.4;
            const double f = Arg(row, second ? 2 : 1, 880);
            const double tn = second ? t - 0.4 * len : t;
            phase += f / kSampleRate;
            if (recipe == "chime")
                v = (std::sin(kTau * phase) + 0.3 * std::sin(2 * kTau * phase) + 0.1 * std::sin(3 * kTau * phase)) *
                    std::exp(-tn * 9) * 0.5;
            else
                v = 0.4 * Square(phase, 0.3) * std::exp(-tn * 14);
        } else if (recipe == "tick") {
            phase += Arg(row, 1, 1400) * (1 - 0.5 * u) / kSampleRate;
            v = (0.5 * std::sin(kTau * phase) + 0.5 * Noise(rng) * std::exp(-t * 80)) * std::exp(-t * 35);
        } else if (recipe == "explode") {
            // The noise cutoff falls from 3620 Hz to about 3500*e^-3.5+120 ≈ 226 Hz, darkening the
            // blast.
            const double cutoff = 3500 * std::exp(-u * 3.5) + 120;
            phase += (90 - 50 * u) / kSampleRate;
            v = lp.Step(Noise(rng), cutoff) * 1.6 + 0.5 * std::sin(kTau * phase) * std::exp(-t * 6);
            v *= std::exp(-u * 4.0) * Envelope(t, len, 0.004, 0.05);
        } else if (recipe == "thump") {
            // The pitch glides from twice argument 1 down to argument 1.
            phase += Arg(row, 1, 110) * (2 - u) / kSampleRate;
            v = (std::sin(kTau * phase) + 0.3 * Noise(rng) * std::exp(-t * 60)) * std::exp(-t * 14);
        } else if (recipe == "crunch") {
            // phase2 is reused as a sample-and-hold value, refreshed every 22 samples.
            if (i % 22 == 0) phase2 = Noise(rng);   // held noise: a coarse, gritty hit
            phase += 180 * (1 - 0.6 * u) / kSampleRate;
            v = (0.6 * phase2 + 0.4 * Square(phase)) * std::exp(-t * 12);
        } else if (recipe == "whoosh" || recipe == "swing") {
            // The band centre climbs from f0 to f1 at mid-clip and returns. "swing" fixes
            // 300..2200 Hz and ignores the arguments.
            const double f0 = recipe == "swing" ? 300 : Arg(row, 1, 300), f1 = recipe == "swing" ? 2200 : Arg(row, 2, 1400);
            const double centre = f0 + (f1 - f0) * std::sin(M_PI * u);
            v = bp.Step(Noise(rng), centre, 2.5) * 2.2 * std::sin(M_PI * u);
            if (recipe == "swing") {
                phase += 1180 / kSampleRate;
                phase2 += 1770 / kSampleRate;
                // Two fixed sine tones enter after 30% of the clip and decay from that point.
                v += (0.3 * std::sin(kTau * phase) + 0.2 * std::sin(kTau * phase2)) * (u > 0.3 ? std::exp(-(t - 0.3 * len) * 4) : 0);
            }
        } else if (recipe == "rise") {
            // Exponential glide from argument 1 to argument 2; 220 to 1760 Hz passes 220*8^0.5 ≈
            // 622 Hz at mid-clip.
            const double f = Arg(row, 1, 220) * std::pow(Arg(row, 2, 1760) / Arg(row, 1, 220), u);
            phase += f / kSampleRate;
            phase2 += f * 1.4983 / kSampleRate;
            v = lp.Step(0.5 * Saw(phase) + 0.35 * Saw(phase2), 600 + 5000 * u) * Envelope(t, len, 0.1, 0.25);
            v += 0.12 * std::sin(kTau * phase * 4) * u;
        } else if (recipe == "sparkle" || recipe == "arp") {
            const int notes = recipe == "arp" ? static_cast<int>(Arg(row, 2, 4)) : 6;
            // The clip is split into equal notes. k is clamped so the last sample does not index
            // one note past the end.
            const int k = std::min(notes - 1, static_cast<int>(u * notes));
            const double tn = t - k * len / notes;
            double f;
            if (recipe == "arp") {
                // Semitone offsets, cycled with k % 6 when there are more than six notes.
                static const int steps[] = {0, 4, 7, 12, 16, 19};
                f = Arg(row, 1, 523) * std::pow(2.0, steps[k % 6] / 12.0);
            } else {
                // Each note gets its own Rng seeded by the path hash plus k, so the pitch stays
                // fixed for every sample of that note.
                Rng pick(HashText(row.path) + static_cast<uint64_t>(k));
                f = Arg(row, 1, 2000) * (1 + pick.Unit());
            }
            phase += f / kSampleRate;
            v = (recipe == "arp" ? 0.35 * Square(phase, 0.25) + 0.3 * std::sin(kTau * phase) : 0.6 * std::sin(kTau * phase)) *
                std::exp(-tn * 22);
        } else {
            // An unknown recipe fails on the first sample.
            error = "unknown effect '" + recipe + "'";
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

// --- tunes ---------------------------------------------------------------------------

bool Tune(const AssetRow& row, std::vector<float>& out, std::string& error) {
    // The arguments are bpm, key as a MIDI note, mode and mood, with defaults 120, 60, "major" and
    // "calm".
    const double bpm = Arg(row, 0, 120);
    const int key = static_cast<int>(Arg(row, 1, 60));
    const std::string mode = row.args.size() > 2 ? row.args[2] : "major";
    const std::string mood = row.args.size() > 3 ? row.args[3] : "calm";
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11}, minor[7] = {0, 2, 3, 5, 7, 8, 10},
                     dorian[7] = {0, 2, 3, 5, 7, 9, 10}, harmonic[7] = {0, 2, 3, 5, 7, 8, 11};
    const int* scale = mode == "major" ? major : mode == "minor" ? minor : mode == "dorian" ? dorian
                     : mode == "harmonic" ? harmonic : nullptr;
    // An unknown mode leaves scale null and is rejected here together with a tempo outside
    // 40..300.
    if (!scale || bpm < 40 || bpm > 300) {
        error = "bad tune style";
        return false;
    }
    Rng rng(HashText(row.path));
    // Chord roots as scale degrees, one per bar.
    static const int progMajor[4] = {0, 4, 5, 3}, progMinor[4] = {0, 5, 2, 6}, progDorian[4] = {0, 3, 0, 6},
                     progHarmonic[4] = {0, 3, 4, 0};
    // Reached only with a valid mode, so the final fallback is taken only for "harmonic".
    const int* prog = mode == "major" ? progMajor : mode == "minor" ? progMinor : mode == "dorian" ? progDorian : progHarmonic;
    auto degreeNote = [&](int degree, int octave) {
        // Wraps scale degrees into octaves: degree 9 gives d=2 and o=1, and degree -1 gives d=6
        // and o=-1. In C major, degree 9 at octave 0 is 60+12+4 = 76.
        const int d = ((degree % 7) + 7) % 7, o = (degree - d) / 7;
        return key + 12 * (octave + o) + scale[d];
    };
    const double beat = 60.0 / bpm, bar = 4 * beat;
    const size_t n = out.size();
    // At 120 bpm a bar lasts 2 s, so a 10 s clip gives 5 bars; there is always at least one.
    const int bars = std::max(1, static_cast<int>(std::lround(n / (bar * kSampleRate))));
    const int stepsPerBar = mood == "calm" ? 8 : 16;   // melody grid: eighths or sixteenths
    // A melody of two 4-bar phrases (A, B), each a walk over the scale.
    std::vector<int> melody(static_cast<size_t>(8 * stepsPerBar), -100);   // -100 rest, else degree
    int deg = 7;
    for (size_t s = 0; s < melody.size(); ++s) {
        // Only the "boss" mood uses every sixteenth step; the others place notes on every other
        // step.
        const int grid = stepsPerBar == 8 ? 2 : (mood == "boss" ? 1 : 2);
        if (s % grid != 0) continue;
        // Rests are drawn when Below(10) is under 4 for calm, or under 2 otherwise.
        if (rng.Below(10) < (mood == "calm" ? 4 : 2)) continue;
        // A random walk of up to two degrees either way, kept within degrees 4..13.
        deg += rng.Below(5) - 2;
        deg = std::clamp(deg, 4, 13);
        melody[s] = deg;
    }
    const int leadOctave = mood == "calm" ? 0 : 1;
    double leadPhase = 0, bassPhase = 0, padPhase[3] = {0, 0, 0};
    OnePole padFilter, hatFilter;
    Rng noise(HashText(row.path) ^ 0x5a5a5a5aULL);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Clamped so samples past the last whole bar stay in the last bar.
        const int barIndex = std::min(bars - 1, static_cast<int>(t / bar));
        const double inBar = t - barIndex * bar;
        const int chord = prog[barIndex % 4];
        // bass
        const double bassStep = mood == "calm" ? 2 * beat : beat / 2;
        const double inBass = std::fmod(inBar, bassStep);
        // The chord root two octaves down; moods other than calm jump up an octave on every second
        // bass step.
        const int bassNote = degreeNote(chord, -2) + ((mood != "calm" && static_cast<int>(inBar / bassStep) % 2) ? 12 : 0);
        bassPhase += NoteHz(bassNote) / kSampleRate;
        double v = 0.32 * Triangle(bassPhase) * Envelope(inBass, bassStep, 0.005, 0.04);
        // pad: the chord's three tones
        double pad = 0;
        for (int k = 0; k < 3; ++k) {
            // Stacks degrees chord, chord+2 and chord+4 as a triad one octave down.
            padPhase[k] += NoteHz(degreeNote(chord + 2 * k, -1)) / kSampleRate;
            pad += Saw(padPhase[k]);
        }
        v += 0.07 * padFilter.Step(pad, mood == "calm" ? 900 : 1500) * Envelope(inBar, bar, 0.08, 0.08);
        // lead
        const double step = bar / stepsPerBar;
        // The melody index repeats every 8 bars.
        const size_t s = static_cast<size_t>((barIndex % 8) * stepsPerBar + static_cast<int>(inBar / step)) % melody.size();
        // the melody holds a note until the next one (or a rest two steps on)
        size_t start = s;
        while (melody[start] == -100 && start > 0 && s - start < 2) --start;
        if (melody[start] != -100) {
            const double since = t - (barIndex * bar + (static_cast<double>(start % stepsPerBar)) * step);
            const double vib = 1 + 0.004 * std::sin(kTau * 5.5 * t);
            leadPhase += NoteHz(degreeNote(melody[start], leadOctave)) * vib / kSampleRate;
            const double lead = 0.6 * Square(leadPhase, 0.25) + 0.4 * Triangle(leadPhase);
            // The lead sounds for at most three steps after its note starts.
            v += 0.16 * lead * std::exp(-since * (mood == "calm" ? 2.5 : 5.0)) * Envelope(since, 3 * step, 0.006, 0.02);
        }
        // drums
        if (mood != "calm") {
            const double inBeat = std::fmod(inBar, beat);
            const int beatIndex = static_cast<int>(inBar / beat);
            // "light" kicks on beats 0 and 2 only; other moods kick every beat, and noise hits
            // land on beats 1 and 3.
            const bool kick = mood == "light" ? beatIndex % 2 == 0 : true;
            if (kick && inBeat < 0.15) v += 0.5 * std::sin(kTau * (55 + 90 * std::exp(-inBeat * 30)) * inBeat) * std::exp(-inBeat * 22);
            if (beatIndex % 2 == 1 && inBeat < 0.2) v += 0.25 * Noise(noise) * std::exp(-inBeat * 25);
            const double inHalf = std::fmod(inBar, beat / 2);
            // Noise minus its own low-pass leaves the high band.
            const double hat = Noise(noise) - hatFilter.Step(Noise(noise), 6000);
            if (inHalf < 0.05) v += (mood == "light" ? 0.06 : 0.1) * hat * std::exp(-inHalf * 90);
        } else {
            const double inHalf = std::fmod(inBar, beat);
            if (inHalf < 0.04) v += 0.04 * (Noise(noise) - hatFilter.Step(Noise(noise), 7000)) * std::exp(-inHalf * 120);
        }
        // tanh soft-clips the summed parts.
        out[i] = static_cast<float>(std::tanh(v * 1.3));
    }
    return true;
}

// --- voices --------------------------------------------------------------------------

bool Voice(const AssetRow& row, std::vector<float>& out, std::string&) {
    const double pitch = Arg(row, 0, 260);
    // Takes the text after the last backslash; with none, npos+1 wraps to 0 and the whole path is
    // used.
    const std::string name = row.path.substr(row.path.find_last_of('\\') + 1);
    auto starts = [&name](const char* p) { return name.compare(0, std::strlen(p), p) == 0; };
    // Name prefixes pick the pitch contour.
    const bool pain = starts("dmg") || starts("pinch") || starts("deat");
    const bool shout = starts("sp") || starts("bom") || starts("metamor");
    Rng rng(HashText(row.path));
    struct Vowel {
        double f1, f2;
    };
    static const Vowel vowels[5] = {{850, 1400}, {350, 2500}, {400, 1000}, {550, 2100}, {550, 950}};
    const double formantScale = pitch > 330 ? 1.12 : 1.0;
    const size_t n = out.size();
    const double len = static_cast<double>(n) / kSampleRate;
    // Pain clips are never questions; other clips become questions when Below(4) is 0.
    const bool question = !pain && rng.Below(4) == 0;
    // Syllables laid out over the clip, with small pauses between words.
    struct Syllable {
        double start, length;
        int vowel;
        bool consonant;
        double noiseHz;
    };
    std::vector<Syllable> syl;
    double at = 0.04;
    // Syllables stop 0.12 s before the end, and each is cut to end 0.05 s before it.
    while (at < len - 0.12) {
        Syllable s;
        s.start = at;
        s.length = std::min(rng.Range(0.11f, pain ? 0.35f : 0.22f), static_cast<float>(len - 0.05 - at));
        s.vowel = rng.Below(5);
        s.consonant = rng.Below(10) < 6;
        s.noiseHz = rng.Range(2500, 6000);
        syl.push_back(s);
        // When Below(4) is 0 the pause is a longer word gap; otherwise it is a short one.
        at += s.length + (rng.Below(4) == 0 ? rng.Range(0.06f, 0.14f) : rng.Range(0.01f, 0.03f));
    }
    double phase = 0;
    BandPass f1, f2, fn;
    OnePole body;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate, u = t / len;
        // Later contours override earlier ones: shout beats pain, which beats question, which
        // beats the falling default.
        double contour = 1.12 - 0.22 * u;   // statements fall
        if (question) contour = 0.95 + 0.3 * u * u;
        if (pain) contour = 1.35 - 0.45 * u;
        if (shout) contour = 1.15 + 0.1 * std::sin(M_PI * u);
        const double f0 = pitch * contour * (1 + 0.015 * std::sin(kTau * 5.5 * t));
        phase += f0 / kSampleRate;
        const double source = Saw(phase);
        double v = 0;
        // Only the first syllable covering t sounds. The filters are shared, so their state
        // carries from one syllable to the next.
        for (const Syllable& s : syl) {
            const double ts = t - s.start;
            if (ts < 0 || ts >= s.length) continue;
            // A consonant lasts up to 35 ms or a third of the syllable; the vowel envelope starts
            // after it.
            const double cons = s.consonant ? std::min(0.035, s.length / 3) : 0;
            const Vowel& vw = vowels[s.vowel];
            const double voiced = f1.Step(source, vw.f1 * formantScale, 6) + 0.6 * f2.Step(source, vw.f2 * formantScale, 9);
            v += (0.9 * voiced + 0.15 * body.Step(source, 700)) * Envelope(ts - cons, s.length - cons, 0.015, 0.04);
            // A band-passed noise burst fills the consonant time.
            if (ts < cons) v += 0.5 * fn.Step(Noise(rng), s.noiseHz, 3) * Envelope(ts, cons, 0.004, 0.01);
            break;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

bool SynthesizeSound(const AssetRow& row, std::vector<float>& samples, std::string& error) {
    // Computed in long long to avoid overflow; 1500 ms gives 66150 samples.
    samples.assign(static_cast<size_t>(static_cast<long long>(row.lengthMs) * kSampleRate / 1000), 0.0f);
    bool ok;
    if (row.kind == "se") ok = Effect(row, samples, error);
    else if (row.kind == "bgm") ok = Tune(row, samples, error);
    else ok = Voice(row, samples, error);
    if (!ok) return false;
    // Fades come after scaling, so the edges ramp from zero to the final level.
    Normalise(samples, row.kind == "bgm" ? 0.85 : 0.8);
    FadeEdges(samples);
    return true;
}

namespace {

bool EncodeMp3(const std::vector<float>& samples, int kbps, std::vector<unsigned char>& mp3) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f));
    // The buffer is sized at 1.25 bytes per sample plus a fixed margin, so encode and flush both
    // fit.
    mp3.assign(samples.size() * 5 / 4 + 7200 + 7200, 0);
    int size = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
    if (size < 0) {
        lame_close(gf);
        return false;
    }
    // Flush writes the remaining frames right after the encoded bytes.
    const int tail = lame_encode_flush(gf, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    if (tail < 0) {
        lame_close(gf);
        return false;
    }
    mp3.resize(static_cast<size_t>(size + tail));
    // The first frame holds the encoder's delay and padding, so decoders give
    // back exactly the samples that went in: the sound's length is the manifest's.
    unsigned char tag[2880];
    // The tag frame overwrites the start of the stream; a zero or oversized tag fails the encode.
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    lame_close(gf);
    if (tagSize == 0 || tagSize > mp3.size()) return false;
    std::memcpy(mp3.data(), tag, tagSize);
    return true;
}

}  // namespace

void PrepareEncoder() {
    // A tenth of a second of silence; the MP3 is discarded and any failure is ignored.
    std::vector<float> silence(kSampleRate / 10, 0.0f);
    std::vector<unsigned char> mp3;
    EncodeMp3(silence, 64, mp3);
}

bool WriteSound(const AssetRow& row, const std::string& file, std::string& error) {
    std::vector<float> samples;
    if (!SynthesizeSound(row, samples, error)) return false;
    std::vector<unsigned char> mp3;
    const int kbps = row.kind == "bgm" ? 96 : 64;   // below 64 the first frame cannot hold the length tag
    if (!EncodeMp3(samples, kbps, mp3)) {
        error = "the MP3 encoder failed";
        return false;
    }
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = "cannot write";
        return false;
    }
    const bool ok = std::fwrite(mp3.data(), 1, mp3.size(), f) == mp3.size();
    // fclose is checked even when fwrite succeeded; the comma expression sets error and yields
    // false.
    return std::fclose(f) == 0 && ok ? true : (error = "cannot write", false);
}
