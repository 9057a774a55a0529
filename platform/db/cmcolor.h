// Colours of entities and layers: by layer, by block, an index into the host's
// 256-colour table, or a true RGB colour.
#pragma once
#include "db/acadstrc.h"
#include "db/adesk.h"

namespace AcCm {
enum ColorMethod { kByLayer = 0xC0, kByBlock, kByColor, kByACI, kByPen, kForeground, kLayerOff, kLayerFrozen, kNone };
}

class AcCmEntityColor {
public:
    // The RGB of a colour index (1..255), packed 0x00RRGGBB.
    static Adesk::UInt32 lookUpRGB(Adesk::UInt8 index);
    // The index whose RGB is nearest to the given one (1..255).
    static Adesk::UInt8 lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
};

class AcCmColor {
public:
    // Colour index of "by layer" and "by block".
    static constexpr Adesk::UInt16 kACIbyLayer = 256;
    static constexpr Adesk::UInt16 kACIbyBlock = 0;

    AcCmColor() = default;

    AcCm::ColorMethod colorMethod() const { return m_method; }
    Acad::ErrorStatus setColorMethod(AcCm::ColorMethod method);

    bool isByLayer() const { return m_method == AcCm::kByLayer; }
    bool isByBlock() const { return m_method == AcCm::kByBlock; }
    bool isByColor() const { return m_method == AcCm::kByColor; }
    bool isByACI() const { return m_method == AcCm::kByACI; }
    bool isNone() const { return m_method == AcCm::kNone; }
    Acad::ErrorStatus setByLayer();
    Acad::ErrorStatus setByBlock();

    // 256 by layer, 0 by block, 1..255 an index; an RGB colour answers its nearest index.
    Adesk::UInt16 colorIndex() const;
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);

    Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    // For an index colour, the components of the index's table entry.
    Adesk::UInt8 red() const;
    Adesk::UInt8 green() const;
    Adesk::UInt8 blue() const;

    bool operator==(const AcCmColor& o) const;
    bool operator!=(const AcCmColor& o) const { return !(*this == o); }

private:
    Adesk::UInt32 rgb() const;
    AcCm::ColorMethod m_method = AcCm::kByLayer;
    Adesk::UInt16 m_index = kACIbyLayer;
    Adesk::UInt32 m_rgb = 0;  // 0x00RRGGBB, for kByColor
};
