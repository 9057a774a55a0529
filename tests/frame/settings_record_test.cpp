/*
 * Checks the settings record on its own, without a context or a file: its defaults, its comparison
 * with the global record, its bulk assignment and the limit checks on single values. The fixture
 * points g_pSettings at a fresh default record, so comparisons do not depend on what ran before.
 * IsSameAsCurrent reads through that pointer, which is why a test alters m_Global or the pointer
 * itself to change the result.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "frame/SettingsData.h"

namespace {

// The global record for one test, restored afterwards.
class SettingsRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Saved = g_pSettings;
        g_pSettings = &m_Global;
    }
    // Also undoes the null that one test leaves in the pointer.
    void TearDown() override { g_pSettings = m_Saved; }
    CSettingsData m_Global;
    CSettingsData* m_Saved = nullptr;
};

TEST_F(SettingsRecordTest, DefaultsAreTheDocumentedOnes)
{
    const CSettingsData s;
    EXPECT_EQ(s.m_custom_tol_value, 0.001);
    EXPECT_EQ(s.m_polyline_width, 0.1);
    EXPECT_EQ(s.m_color_mode, 1);
    EXPECT_EQ(s.m_layer_mode, 1);
    EXPECT_EQ(s.m_favorite_color_value, 255u);
    EXPECT_EQ(s.m_tolerance_mode, 10);
    EXPECT_EQ(s.m_island_detection, 0);
    EXPECT_EQ(s.m_combine_wipeout, 1);
    EXPECT_EQ(s.m_optimize_boundary, 1);
    EXPECT_EQ(s.m_output_kind, 2);
    EXPECT_EQ(s.m_favorite_layer_name, L"Velmora");
    EXPECT_EQ(s.m_spline_mode, 0);
    EXPECT_EQ(s.m_generate_wipeout, 0);
    EXPECT_EQ(s.m_wrong_version, 0);
}

// Thirteen fields count as changes; the two reserved texts and the version flag do not, which
// makes up the sixteen. Layer names are compared with letter case, so VELMORA differs from
// Velmora.
TEST_F(SettingsRecordTest, IsSameAsCurrentComparesTheThirteenFields)
{
    const struct {
        const char* field;
        void (*change)(CSettingsData&);
        bool same;
    } cases[] = {
        {"custom tolerance", [](CSettingsData& s) { s.m_custom_tol_value = 0.002; }, false},
        {"polyline width", [](CSettingsData& s) { s.m_polyline_width = 0.2; }, false},
        {"colour mode", [](CSettingsData& s) { s.m_color_mode = 2; }, false},
        {"layer mode", [](CSettingsData& s) { s.m_layer_mode = 0; }, false},
        {"favourite colour", [](CSettingsData& s) { s.m_favorite_color_value = 254; }, false},
        {"tolerance mode", [](CSettingsData& s) { s.m_tolerance_mode = 1; }, false},
        {"island detection", [](CSettingsData& s) { s.m_island_detection = 1; }, false},
        {"combine wipeout", [](CSettingsData& s) { s.m_combine_wipeout = 0; }, false},
        {"optimise boundary", [](CSettingsData& s) { s.m_optimize_boundary = 0; }, false},
        {"output kind", [](CSettingsData& s) { s.m_output_kind = 11; }, false},
        {"layer name letter case", [](CSettingsData& s) { s.m_favorite_layer_name = L"VELMORA"; }, false},
        {"spline mode", [](CSettingsData& s) { s.m_spline_mode = 1; }, false},
        {"generate wipeout", [](CSettingsData& s) { s.m_generate_wipeout = 1; }, false},
        {"reserved 1", [](CSettingsData& s) { s.m_reserved1 = L"x"; }, true},
        {"reserved 2", [](CSettingsData& s) { s.m_reserved2 = L"x"; }, true},
        {"version flag", [](CSettingsData& s) { s.m_wrong_version = 1; }, true},
        {"NaN tolerance", [](CSettingsData& s) { s.m_custom_tol_value = std::nan(""); }, false},
    };
    for (const auto& c : cases) {
        // A new copy per case, so that one changed field is the sole difference from the global
        // record.
        CSettingsData copy(m_Global);
        c.change(copy);
        EXPECT_EQ(copy.IsSameAsCurrent(), c.same) << c.field;
    }
    EXPECT_TRUE(CSettingsData().IsSameAsCurrent());

    m_Global.m_custom_tol_value = std::nan("");
    EXPECT_FALSE(CSettingsData(m_Global).IsSameAsCurrent()) << "NaN equals nothing, itself included";

    // Without a global record there is nothing to match, and the answer is false.
    g_pSettings = nullptr;
    EXPECT_FALSE(CSettingsData().IsSameAsCurrent());
}

TEST_F(SettingsRecordTest, SetAllAssignsInItsArgumentOrder)
{
    CSettingsData s;
    // SetAll does not take these two, so they must come through unchanged.
    s.m_reserved1 = L"kept";
    s.m_wrong_version = 1;
    // Neighbouring integer arguments can be swapped without a compile error. The 7 sets the last
    // argument apart from the 1 before it, so exchanging those two would show.
    s.SetAll(0.5, 3.0, 2, 0, 0x123456, L"Layer", 1, 1, 0, 0, 11, 1, 7);
    EXPECT_EQ(s.m_custom_tol_value, 0.5);
    EXPECT_EQ(s.m_polyline_width, 3.0);
    EXPECT_EQ(s.m_color_mode, 2);
    EXPECT_EQ(s.m_layer_mode, 0);
    EXPECT_EQ(s.m_favorite_color_value, 0x123456u);
    EXPECT_EQ(s.GetFavoriteLayerName(), L"Layer");
    EXPECT_EQ(s.m_tolerance_mode, 1);
    EXPECT_EQ(s.m_island_detection, 1);
    EXPECT_EQ(s.m_combine_wipeout, 0);
    EXPECT_EQ(s.m_optimize_boundary, 0);
    EXPECT_EQ(s.m_output_kind, 11);
    EXPECT_EQ(s.m_spline_mode, 1);
    EXPECT_EQ(s.m_generate_wipeout, 7);
    EXPECT_EQ(s.m_reserved1, L"kept");
    EXPECT_EQ(s.m_wrong_version, 1);

    // Assignment publishes all sixteen fields, the version flag included.
    CSettingsData target;
    target = s;
    EXPECT_EQ(target.m_reserved1, L"kept");
    EXPECT_EQ(target.m_wrong_version, 1);
    EXPECT_EQ(target.m_generate_wipeout, 7);
}

TEST(SettingsLimitsTest, OutsideValuesAreRecognised)
{
    // Both ends of 0 to 100000 count as valid. Zero passes here although a save raises it to
    // 0.0001.
    EXPECT_TRUE(IsValidTolerance(0.0));
    EXPECT_TRUE(IsValidTolerance(100000.0));
    EXPECT_FALSE(IsValidTolerance(100000.5));
    EXPECT_FALSE(IsValidTolerance(-0.001));
    EXPECT_FALSE(IsValidTolerance(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(IsValidPolylineWidth(0.0));
    // Width has a lower limit of zero, while a value as large as 1e12 passes.
    EXPECT_TRUE(IsValidPolylineWidth(1e12));
    EXPECT_FALSE(IsValidPolylineWidth(-0.5));
    EXPECT_FALSE(IsValidPolylineWidth(std::nan("")));
    EXPECT_TRUE(IsValidColorValue(0xFFFFFF));
    EXPECT_FALSE(IsValidColorValue(0x1000000));
    EXPECT_TRUE(IsValidLayerName(L"Контуры 1"));
    EXPECT_TRUE(IsValidLayerName(std::wstring(255, L'a')));
    EXPECT_FALSE(IsValidLayerName(std::wstring(256, L'a')));
    EXPECT_FALSE(IsValidLayerName(L""));
    EXPECT_FALSE(IsValidLayerName(L"tab\there"));
    // U+FFFD is the character decoders put in place of text they could not read, and a name
    // holding it is refused.
    EXPECT_FALSE(IsValidLayerName(L"Kont\xFFFDr"));
    // The leading letter is valid by itself, so the refusal comes from the character after it.
    for (wchar_t c : std::wstring(L"<>/\\\":;?*|='"))
        EXPECT_FALSE(IsValidLayerName(std::wstring(L"a") + c)) << static_cast<int>(c);
}

}  // namespace
