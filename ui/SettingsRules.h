// What the settings dialog makes of its controls on every tick, as plain
// functions of their states and texts: which radio of a group wins, which
// controls are usable, and how a typed number or layer name is corrected.
#pragma once
#include <string>

// The check states of the dialog's radio buttons and check boxes.
struct CSettingsChecks {
    bool autoTol = false, customTol = false;
    bool optimize = false, combine = false, wipeout = false;
    bool solid = false, polyline = false;
    bool currentColor = false, randomColor = false, favoriteColor = false;
    bool standardSpline = false, acceleratedSpline = false;
    bool currentLayer = false, favoriteLayer = false;
};

// A control's enabled state as a rule leaves it: set either way, or as it was.
enum class EEnable { kKeep, kOn, kOff };

struct CSettingsRuling {
    CSettingsChecks checks;  // the states after the losers of each group were unchecked
    EEnable toleranceEdit = EEnable::kKeep, widthEdit = EEnable::kKeep, wipeout = EEnable::kKeep;
    EEnable combine = EEnable::kKeep, colorButton = EEnable::kKeep, layerEdit = EEnable::kKeep;
    int toleranceMode = 10, outputKind = 2, colorMode = 1, splineMode = 0, layerMode = 1;
};

// Automatic tolerance wins over custom, solid fill over polyline, current
// colour over random over favourite, standard splines over accelerated,
// current layer over favourite. A group with nothing checked gives the
// record's default value and leaves its dependent controls as they are.
CSettingsRuling RuleSettingsChecks(const CSettingsChecks& raw);

// A number typed into an edit, corrected as the tick does it.
struct CNumberCorrection {
    double value = 0.0;
    bool rewrite = false;  // the edit shows `text` instead of what was typed
    std::wstring text;
};

// `shown` is the text the dialog last put into the edit for `shownValue`: while
// the edit still shows it, the value is that one, unrounded. A number must be
// the whole text and finite; it is clamped to 0..maxValue. An empty text counts
// as 0, a lone point becomes "0." and any other text falls back to `working`.
CNumberCorrection CorrectNumber(const std::wstring& typed, double working, double maxValue,
                                const std::wstring& shown, double shownValue);

// Removes what a layer name may not hold (control characters, U+FFFD and
// <>/\":;?*|=') and cuts it to the longest name a layer can have; true when
// that changed the name.
bool FilterLayerName(std::wstring& name);
