// What the settings dialog's tick makes of typed numbers and layer names, and
// which radio of each group wins from raw check states.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ui/SettingsRules.h"

namespace {

struct NumberCase {
    const char* name;
    std::wstring typed;
    double maxValue;
    double value;
    bool rewrite;
    std::wstring text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberCorrection : public ::testing::TestWithParam<NumberCase> {};

constexpr double kWorking = 0.25;
constexpr double kTolMax = 100000.0;
const double kNoMax = std::numeric_limits<double>::max();

TEST_P(NumberCorrection, GivesTheValueAndTheTextTheEditShows)
{
    const NumberCase& c = GetParam();
    const CNumberCorrection r = CorrectNumber(c.typed, kWorking, c.maxValue, L"0.0001", 0.00004);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.rewrite, c.rewrite);
    if (c.rewrite) {
        EXPECT_EQ(r.text, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, NumberCorrection,
    ::testing::Values(NumberCase{"plain", L"0.5", kTolMax, 0.5, false, L""},
                      NumberCase{"exponent", L"1e-3", kTolMax, 0.001, false, L""},
                      NumberCase{"above_the_limit", L"200000", kTolMax, kTolMax, true, L"100000"},
                      NumberCase{"width_has_no_limit", L"200000", kNoMax, 200000.0, false, L""},
                      NumberCase{"negative", L"-3", kNoMax, 0.0, true, L"0"},
                      NumberCase{"empty_counts_as_zero", L"", kTolMax, 0.0, false, L""},
                      NumberCase{"lone_point", L".", kTolMax, kWorking, true, L"0."},
                      NumberCase{"point_after_zero", L"0.", kTolMax, 0.0, false, L""},
                      NumberCase{"letters", L"abc", kTolMax, kWorking, true, L"0.25"},
                      NumberCase{"trailing_sign", L"5-", kTolMax, kWorking, true, L"0.25"},
                      NumberCase{"trailing_exponent", L"5e", kTolMax, kWorking, true, L"0.25"},
                      NumberCase{"nan", L"nan", kTolMax, kWorking, true, L"0.25"},
                      NumberCase{"inf", L"inf", kNoMax, kWorking, true, L"0.25"},
                      NumberCase{"infinity", L"-infinity", kNoMax, kWorking, true, L"0.25"},
                      // The text the dialog showed stands for the unrounded value behind it.
                      NumberCase{"shown_text", L"0.0001", kTolMax, 0.00004, false, L""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayerCase {
    const char* name;
    std::wstring typed;
    std::wstring kept;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerNameFilter : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerNameFilter, KeepsOnlyWhatALayerNameMayHold)
{
    std::wstring name = GetParam().typed;
    EXPECT_EQ(FilterLayerName(name), GetParam().typed != GetParam().kept);
    EXPECT_EQ(name, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, LayerNameFilter,
    ::testing::Values(LayerCase{"plain", L"Outlines 2", L"Outlines 2"},
                      LayerCase{"cyrillic_with_forbidden", L"Кон:ту<ры>/\\\"?*|='; 1", L"Контуры 1"},
                      LayerCase{"control_characters", L"A\tB\x7F\x1F" L"C", L"ABC"},
                      LayerCase{"replacement_character", L"Bad\xFFFDName", L"BadName"},
                      LayerCase{"too_long", std::wstring(300, L'x'), std::wstring(255, L'x')},
                      LayerCase{"only_forbidden", L"::", L""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    CSettingsChecks raw;
    int toleranceMode, outputKind, colorMode, splineMode, layerMode;
    EEnable toleranceEdit, widthEdit, combine, colorButton, layerEdit;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

CSettingsChecks Checks(std::initializer_list<bool CSettingsChecks::*> on)
{
    CSettingsChecks c;
    for (auto field : on)
        c.*field = true;
    return c;
}

using C = CSettingsChecks;
using E = EEnable;

class TickPrecedence : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TickPrecedence, TheWinnerOfEachGroupStaysCheckedAndSetsItsMode)
{
    const CheckCase& c = GetParam();
    const CSettingsRuling r = RuleSettingsChecks(c.raw);
    EXPECT_EQ(r.toleranceMode, c.toleranceMode);
    EXPECT_EQ(r.outputKind, c.outputKind);
    EXPECT_EQ(r.colorMode, c.colorMode);
    EXPECT_EQ(r.splineMode, c.splineMode);
    EXPECT_EQ(r.layerMode, c.layerMode);
    EXPECT_EQ(r.toleranceEdit, c.toleranceEdit);
    EXPECT_EQ(r.widthEdit, c.widthEdit);
    EXPECT_EQ(r.wipeout, c.widthEdit);
    EXPECT_EQ(r.combine, c.combine);
    EXPECT_EQ(r.colorButton, c.colorButton);
    EXPECT_EQ(r.layerEdit, c.layerEdit);
    // Exactly the winners remain of a group that had any check.
    const C& k = r.checks;
    EXPECT_FALSE(k.autoTol && k.customTol);
    EXPECT_FALSE(k.solid && k.polyline);
    EXPECT_LE(int(k.currentColor) + int(k.randomColor) + int(k.favoriteColor), 1);
    EXPECT_FALSE(k.standardSpline && k.acceleratedSpline);
    EXPECT_FALSE(k.currentLayer && k.favoriteLayer);
    EXPECT_EQ(k.optimize, c.raw.optimize);
    EXPECT_EQ(k.wipeout, c.raw.wipeout);
    EXPECT_EQ(k.combine, c.raw.combine);
}

INSTANTIATE_TEST_SUITE_P(
    Raw, TickPrecedence,
    ::testing::Values(
        CheckCase{"one_of_each", Checks({&C::customTol, &C::polyline, &C::randomColor, &C::acceleratedSpline,
                                         &C::currentLayer}),
                  1, 2, 2, 1, 0, E::kOn, E::kOn, E::kOff, E::kOff, E::kOff},
        CheckCase{"every_radio_checked", Checks({&C::autoTol, &C::customTol, &C::solid, &C::polyline, &C::currentColor,
                                                 &C::randomColor, &C::favoriteColor, &C::standardSpline,
                                                 &C::acceleratedSpline, &C::currentLayer, &C::favoriteLayer}),
                  10, 11, 0, 0, 0, E::kOff, E::kOff, E::kOff, E::kOff, E::kOff},
        CheckCase{"random_over_favourite", Checks({&C::randomColor, &C::favoriteColor}), 10, 2, 2, 0, 1, E::kKeep,
                  E::kKeep, E::kOff, E::kOff, E::kKeep},
        CheckCase{"favourite_alone", Checks({&C::favoriteColor, &C::favoriteLayer}), 10, 2, 1, 0, 1, E::kKeep,
                  E::kKeep, E::kOff, E::kOn, E::kOn},
        CheckCase{"combine_needs_polyline_and_wipeout", Checks({&C::polyline, &C::wipeout, &C::combine}), 10, 2, 1, 0,
                  1, E::kKeep, E::kOn, E::kOn, E::kKeep, E::kKeep},
        CheckCase{"solid_keeps_the_wipeout_value", Checks({&C::solid, &C::wipeout, &C::optimize}), 10, 11, 1, 0, 1,
                  E::kKeep, E::kOff, E::kOff, E::kKeep, E::kKeep},
        // Nothing checked: the record's defaults, the dependent controls left alone.
        CheckCase{"nothing_checked", C{}, 10, 2, 1, 0, 1, E::kKeep, E::kKeep, E::kOff, E::kKeep, E::kKeep}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
