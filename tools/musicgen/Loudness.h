// Loudness of a sound as ITU-R BS.1770 measures it (K-weighting, 400 ms blocks, the absolute
// and relative gates) and its true peak (4x oversampled). Used by musicgen to set the music's
// level and by the audio tests to check what ships.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace Loudness {

// Samples are interleaved floats in [-1, 1].
struct Signal {
    std::vector<float> samples;
    int channels = 2;
    int rate = 44100;
    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

namespace detail {
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
constexpr double PI = 3.14159265358979323846;

// The two K-weighting stages (a high shelf of about +4 dB above 1.5 kHz, then a high pass at
// 38 Hz), designed for any sample rate.
inline void KWeighting(int rate, Biquad& shelf, Biquad& highPass) {
    {
        double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        double a = std::pow(10.0, gain / 40.0), w = 2 * PI * f0 / rate, alpha = std::sin(w) / (2 * q);
        double c = std::cos(w), sa = 2 * std::sqrt(a) * alpha;
        double a0 = (a + 1) - (a - 1) * c + sa;
        shelf = {a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                 a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                 ((a + 1) - (a - 1) * c - sa) / a0};
    }
    {
        double f0 = 38.13547087602444, q = 0.5003270373238773;
        double w = 2 * PI * f0 / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double a0 = 1 + alpha;
        highPass = {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
    }
}

inline double ToLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200.0; }
}  // namespace detail

// Mean square of the K-weighted signal in each 400 ms block, blocks starting every 100 ms.
inline std::vector<double> BlockPowers(const Signal& s) {
    const size_t frames = s.frames();
    const size_t ch = size_t(s.channels);
    std::vector<detail::Biquad> shelf(ch), hp(ch);
    for (size_t c = 0; c < ch; ++c) detail::KWeighting(s.rate, shelf[c], hp[c]);
    const size_t block = size_t(std::lround(0.4 * s.rate)), step = size_t(std::lround(0.1 * s.rate));
    // Power summed over the channels (weights 1 for L, R and mono), in 100 ms steps.
    std::vector<double> stepSums;
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < ch; ++c) {
            double y = hp[c].Run(shelf[c].Run(s.samples[i * ch + c]));
            sum += y * y;
        }
        if ((i + 1) % step == 0) {
            stepSums.push_back(sum);
            sum = 0;
        }
    }
    std::vector<double> out;
    if (frames < block) {  // shorter than one block: the whole sound is the block
        for (double v : stepSums) sum += v;
        if (frames) out.push_back(sum / double(block));
        return out;
    }
    for (size_t k = 0; k + 4 <= stepSums.size(); ++k)
        out.push_back((stepSums[k] + stepSums[k + 1] + stepSums[k + 2] + stepSums[k + 3]) / double(block));
    return out;
}

// Integrated loudness in LUFS (-200 for silence).
inline double Integrated(const Signal& s) {
    std::vector<double> blocks = BlockPowers(s);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double b : blocks)
            if (detail::ToLufs(b) > gate) {
                sum += b;
                ++n;
            }
        return n ? sum / double(n) : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -200.0;
    return detail::ToLufs(gatedMean(detail::ToLufs(absolute) - 10.0));
}

// The loudest 400 ms block (momentary loudness, its maximum), LUFS.
inline double MomentaryMax(const Signal& s) {
    double best = 0;
    for (double b : BlockPowers(s)) best = std::max(best, b);
    return detail::ToLufs(best);
}

inline double SamplePeak(const Signal& s) {
    double p = 0;
    for (float v : s.samples) p = std::max(p, double(std::fabs(v)));
    return p;
}

// The peak between the samples too: each channel 4x oversampled with a windowed sinc.
inline double TruePeak(const Signal& s) {
    constexpr int TAPS = 24;  // each side
    constexpr int FACTOR = 4;
    double kernel[FACTOR][2 * TAPS];
    for (int ph = 1; ph < FACTOR; ++ph)
        for (int k = 0; k < 2 * TAPS; ++k) {
            double x = double(k - TAPS + 1) - double(ph) / FACTOR;  // distance to sample k
            double sinc = std::sin(detail::PI * x) / (detail::PI * x);
            double win = 0.5 * (1 + std::cos(detail::PI * x / (TAPS + 1)));
            kernel[ph][k] = sinc * win;
        }
    const size_t frames = s.frames();
    double peak = SamplePeak(s);
    for (int c = 0; c < s.channels; ++c)
        for (size_t i = 0; i + 1 < frames; ++i)
            for (int ph = 1; ph < FACTOR; ++ph) {
                double y = 0;
                for (int k = 0; k < 2 * TAPS; ++k) {
                    long j = long(i) + k - TAPS + 1;
                    if (j < 0 || j >= long(frames)) continue;
                    y += kernel[ph][k] * s.samples[size_t(j) * size_t(s.channels) + size_t(c)];
                }
                peak = std::max(peak, std::fabs(y));
            }
    return peak;
}

inline double Decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200.0; }

}  // namespace Loudness
