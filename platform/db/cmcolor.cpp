/*
 * Converts between colour indexes and packed RGB, and keeps a colour's method in step with its
 * stored value. An index becomes RGB through a small table, a computed hue wheel or a grey ramp;
 * the reverse direction runs that same lookup over the indexes and takes the nearest. AcCmColor
 * holds an index and an RGB value side by side, and m_method decides which of the two is read.
 */
#include "db/cmcolor.h"

#include <cmath>

namespace {

// The first nine entries of the index table; the rest follow the hue wheel.
const Adesk::UInt32 kBasic[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                  0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};

Adesk::UInt32 Pack(double r, double g, double b)
{
    // Clamping before rounding keeps a component within 0..255, so it cannot spill into the
    // neighbouring byte of the packed result.
    auto c = [](double v) { return static_cast<Adesk::UInt32>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Indexes 10..249: 24 hues in steps of 15 degrees, each with ten shades
// (five intensities, full and half saturation).
Adesk::UInt32 WheelRGB(int index)
{
    // Index 30 gives hue step 2 and shade 0, so h is 0.5, c is 1 and x is 0.5; red 255 and green
    // 127.5, rounded up, pack to 0xFF8000.
    const int hueStep = (index - 10) / 10;
    const int shade = index % 10;
    const double hue = hueStep * 15.0;
    static const double kValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    const double v = kValue[shade / 2];
    const double s = (shade % 2 == 0) ? 1.0 : 0.5;
    const double h = hue / 60.0;
    const double c = v * s;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    // Raises the components so that the largest equals v. Index 11 has v 1 and c 0.5, so m is 0.5
    // and the result is 0xFF8080.
    const double m = v - c;
    return Pack((r + m) * 255.0, (g + m) * 255.0, (b + m) * 255.0);
}

}  // namespace

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 index)
{
    if (index < 10)
        return kBasic[index];
    if (index < 250)
        return WheelRGB(index);
    // 250..255: greys from dark to white.
    const double grey = 51.0 + (index - 250) * (204.0 / 5.0);
    return Pack(grey, grey, grey);
}

Adesk::UInt8 AcCmEntityColor::lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue)
{
    int best = 7;
    long bestDist = -1;
    // Starts at 1 because index 0 means by block. The strict comparison below keeps the lowest
    // index on a tie: pure red matches both 1 and 10 and answers 1.
    for (int i = 1; i < 256; ++i) {
        const Adesk::UInt32 c = lookUpRGB(static_cast<Adesk::UInt8>(i));
        // Signed differences are needed here, since a component may be smaller than the one asked
        // for.
        const long dr = static_cast<long>((c >> 16) & 0xFF) - red;
        const long dg = static_cast<long>((c >> 8) & 0xFF) - green;
        const long db = static_cast<long>(c & 0xFF) - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<Adesk::UInt8>(best);
}

Acad::ErrorStatus AcCmColor::setColorMethod(AcCm::ColorMethod method)
{
    switch (method) {
    case AcCm::kByLayer: return setByLayer();
    case AcCm::kByBlock: return setByBlock();
    case AcCm::kByACI:
        m_method = method;
        // By layer leaves 256 in m_index and by block leaves 0; neither is an index colour, so 7
        // replaces them.
        if (m_index < 1 || m_index > 255)
            m_index = 7;
        return Acad::eOk;
    case AcCm::kByColor:
    case AcCm::kForeground:
    case AcCm::kNone:
        m_method = method;
        return Acad::eOk;
    default: return Acad::eInvalidInput;
    }
}

Acad::ErrorStatus AcCmColor::setByLayer()
{
    m_method = AcCm::kByLayer;
    m_index = kACIbyLayer;
    return Acad::eOk;
}

Acad::ErrorStatus AcCmColor::setByBlock()
{
    m_method = AcCm::kByBlock;
    m_index = kACIbyBlock;
    return Acad::eOk;
}

Adesk::UInt16 AcCmColor::colorIndex() const
{
    switch (m_method) {
    case AcCm::kByLayer: return kACIbyLayer;
    case AcCm::kByBlock: return kACIbyBlock;
    case AcCm::kByACI: return m_index;
    case AcCm::kByColor:
        return AcCmEntityColor::lookUpACI((m_rgb >> 16) & 0xFF, (m_rgb >> 8) & 0xFF, m_rgb & 0xFF);
    default: return 7;
    }
}

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 index)
{
    // The two special values are taken out before the range check, which would otherwise reject
    // 256.
    if (index == kACIbyLayer)
        return setByLayer();
    if (index == kACIbyBlock)
        return setByBlock();
    if (index > 255)
        return Acad::eInvalidInput;
    m_method = AcCm::kByACI;
    m_index = index;
    return Acad::eOk;
}

Acad::ErrorStatus AcCmColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue)
{
    m_method = AcCm::kByColor;
    m_rgb = (Adesk::UInt32(red) << 16) | (Adesk::UInt32(green) << 8) | blue;
    return Acad::eOk;
}

Adesk::UInt32 AcCmColor::rgb() const
{
    if (m_method == AcCm::kByColor)
        return m_rgb;
    if (m_method == AcCm::kByACI)
        return AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(m_index));
    return 0;
}

Adesk::UInt8 AcCmColor::red() const { return (rgb() >> 16) & 0xFF; }
Adesk::UInt8 AcCmColor::green() const { return (rgb() >> 8) & 0xFF; }
Adesk::UInt8 AcCmColor::blue() const { return rgb() & 0xFF; }

bool AcCmColor::operator==(const AcCmColor& o) const
{
    if (m_method != o.m_method)
        return false;
    // Compares just the value that the method uses, so an RGB left over from an earlier setting
    // does not make two by-layer colours differ.
    if (m_method == AcCm::kByColor)
        return m_rgb == o.m_rgb;
    if (m_method == AcCm::kByACI)
        return m_index == o.m_index;
    return true;
}
