#include "ui/SettingsRules.h"

#include <cmath>

#include <boost/lexical_cast.hpp>

#include "frame/AppContext.h"
#include "frame/SettingsData.h"

CSettingsRuling RuleSettingsChecks(const CSettingsChecks& raw)
{
    const CSettingsData defaults;
    CSettingsRuling r;
    CSettingsChecks& c = r.checks;
    c = raw;
    r.toleranceMode = defaults.m_tolerance_mode;
    if (c.autoTol) {
        c.customTol = false;
        r.toleranceEdit = EEnable::kOff;
        r.toleranceMode = 10;
    }
    if (c.customTol) {
        c.autoTol = false;
        r.toleranceEdit = EEnable::kOn;
        r.toleranceMode = 1;
    }

    if (c.solid) {
        c.polyline = false;
        r.widthEdit = r.wipeout = EEnable::kOff;
    }
    if (c.polyline) {
        c.solid = false;
        r.widthEdit = r.wipeout = EEnable::kOn;
    }
    r.combine = c.wipeout && c.polyline ? EEnable::kOn : EEnable::kOff;
    r.outputKind = c.solid ? 11 : 2;

    r.colorMode = defaults.m_color_mode;
    if (c.currentColor) {
        c.favoriteColor = c.randomColor = false;
        r.colorButton = EEnable::kOff;
        r.colorMode = 0;
    }
    if (c.randomColor) {
        c.favoriteColor = c.currentColor = false;
        r.colorButton = EEnable::kOff;
        r.colorMode = 2;
    }
    if (c.favoriteColor) {
        c.randomColor = c.currentColor = false;
        r.colorButton = EEnable::kOn;
        r.colorMode = 1;
    }

    r.splineMode = 0;
    if (c.standardSpline && c.acceleratedSpline)
        c.acceleratedSpline = false;
    if (c.acceleratedSpline) {
        c.standardSpline = false;
        r.splineMode = 1;
    }

    r.layerMode = defaults.m_layer_mode;
    if (c.currentLayer) {
        c.favoriteLayer = false;
        r.layerEdit = EEnable::kOff;
        r.layerMode = 0;
    }
    if (c.favoriteLayer) {
        c.currentLayer = false;
        r.layerEdit = EEnable::kOn;
        r.layerMode = 1;
    }
    return r;
}

CNumberCorrection CorrectNumber(const std::wstring& typed, double working, double maxValue,
                                const std::wstring& shown, double shownValue)
{
    CNumberCorrection result;
    if (!shown.empty() && typed == shown) {
        result.value = shownValue;
        return result;
    }
    double value = 0.0;
    bool converted = false;
    try {
        value = boost::lexical_cast<double>(typed);
        // "nan", "inf" and "infinity" convert, but are no tolerance or width.
        converted = std::isfinite(value);
    } catch (const boost::bad_lexical_cast&) {
        converted = false;
    }
    if (converted) {
        result.value = value;
        if (value > maxValue) {
            result.value = maxValue;
            result.rewrite = true;
            result.text = DoubleToText(maxValue);
        } else if (value < 0.0) {
            result.value = 0.0;
            result.rewrite = true;
            result.text = DoubleToText(0.0);
        }
        return result;
    }
    if (typed.empty()) {
        result.value = 0.0;
        return result;
    }
    result.value = working;
    result.rewrite = true;
    result.text = typed == L"." ? std::wstring(L"0.") : DoubleToText(working);
    return result;
}

bool FilterLayerName(std::wstring& name)
{
    static const std::wstring forbidden = L"<>/\\\":;?*|='";
    std::wstring kept;
    kept.reserve(name.size());
    for (wchar_t c : name) {
        if (static_cast<unsigned long>(c) < 0x20 || c == 0x7F || c == 0xFFFD || forbidden.find(c) != std::wstring::npos)
            continue;
        kept += c;
    }
    if (kept.size() > SETTINGS_MAX_LAYER_NAME)
        kept.resize(SETTINGS_MAX_LAYER_NAME);
    if (kept == name)
        return false;
    name.swap(kept);
    return true;
}
