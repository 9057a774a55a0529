// The outlines a draftsman can trust, drawing by drawing: the host runs the
// boundary command with a known main tolerance on a small drawing made for
// each case, and every outline written is checked against the curves drawn
// (outline_check.py): a closed ring that neither crosses nor touches itself,
// without spikes or vertices closer than the elemental tolerance, within the
// main tolerance of the curves everywhere, of the expected number and area;
// and the saved drawing still holds every entity of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../dxf/dxf_test_util.h"
#include "host_runner.h"

namespace {

struct OutlineCase {
    const char* name;
    double tolerance;  // the main tolerance of the run (custom tolerance mode)
    // Python statements drawing into `msp` of `doc` (ezdxf), with math imported.
    const char* body;
    int outlines;
    // Areas largest first; "-" for one whose area is not checked.
    std::vector<std::string> areas;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

// The settings as the configuration command exports them, with the custom
// tolerance; %TOL% is replaced.
const char* kSettings = R"([tolerance_settings]
m_automatic_tol = 0
m_custom_tol = 1
m_custom_tol_value = %TOL%

[boundary_settings]
m_optimize_boundary = 1
m_genatate_solid_shape = 0
m_genetate_polyline = 1
m_polyline_width = 0
m_generate_wipeout = 0
m_combine_wipeout = 1

[spline_processing]
m_standard_mode = 1
m_accelerated_mode = 0

[color_settings]
m_current_color = 0
m_random_color = 0
m_favorite_color = 1
m_favorite_color_value = 255

[layer_settings]
m_current_layer = 0
m_favorite_layer = 1
m_favorite_layer_name = Velmora
)";

// Helpers for the bodies: a closed run of lines through the points.
const char* kPrelude = R"(import math, sys, ezdxf
from ezdxf.math import OCS
doc = ezdxf.new('R2010')
msp = doc.modelspace()
def ring(points, space=None):
    space = msp if space is None else space
    for a, b in zip(points, points[1:] + points[:1]):
        space.add_line(a, b)
def square(x, y, side, space=None, z=0):
    ring([(x, y, z), (x + side, y, z), (x + side, y + side, z), (x, y + side, z)], space)
)";

class OutlineTable : public ::testing::TestWithParam<OutlineCase> {
protected:
    void SetUp() override
    {
        if (!HaveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
        m_Folder = FreshFolder(std::string("outline_") + GetParam().name);
    }

    std::filesystem::path m_Folder;
};

// The elemental tolerance the engine derives from a custom main tolerance.
double ElementalOf(double main) { return main / 10.0 < 1e-5 ? main / 100.0 : 1e-5; }

TEST_P(OutlineTable, EveryOutlineFollowsTheDrawnCurvesAndTheDrawingKeepsItsEntities)
{
    const OutlineCase& c = GetParam();
    const std::string drawing = (m_Folder / "in.dxf").string();
    const std::string saved = (m_Folder / "out.dxf").string();
    WriteAll(m_Folder / "make.py", std::string(kPrelude) + c.body + "\ndoc.saveas(sys.argv[1])\n");
    const PyRun made = RunPython(Quote((m_Folder / "make.py").string()) + " " + Quote(drawing));
    ASSERT_EQ(made.status, 0) << made.output;

    std::string settings = kSettings;
    settings.replace(settings.find("%TOL%"), 5, std::to_string(c.tolerance));
    const std::string ini = (m_Folder / "settings.ini").string();
    WriteAll(ini, settings);
    const HostRun imported = RunHost({"--run", "VLMR_CONFIG", "--run", "im", "--run", ini}, m_Folder, 60);
    ASSERT_EQ(imported.exitCode, 0) << imported.output;

    const HostRun run =
        RunHost({drawing, "--run", "VLMR", "--run", "ALL", "--run", "", "--save", saved}, m_Folder, 60);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("not saved"), std::string::npos) << run.output;

    std::string arguments = Quote(SourceDir() + "/tests/e2e/outline_check.py") + " " + Quote(drawing) + " " +
                            Quote(saved) + " Velmora " + std::to_string(c.tolerance) + " " +
                            std::to_string(ElementalOf(c.tolerance)) + " " + std::to_string(c.outlines);
    for (const std::string& area : c.areas)
        arguments += " " + area;
    const PyRun checked = RunPython(arguments);
    EXPECT_EQ(checked.status, 0) << checked.output << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, OutlineTable,
    ::testing::Values(
        // A half circle and its diameter, and two lines from one end, 15
        // degrees inside the arc's tangent, to the other end: the D alone.
        OutlineCase{"tangent_d_shape", 0.01, R"(
msp.add_arc((0, 0), 10, 0, 180)
msp.add_line((-10, 0), (10, 0))
p = (10 + 2 * math.cos(math.radians(105)), 2 * math.sin(math.radians(105)))
msp.add_line((10, 0), p)
msp.add_line(p, (-10, 0))
)",
                    1, {"157.08"}},
        // The right side a half circle whose upper end misses the corner by 1.5e-5.
        OutlineCase{"arc_closing_square", 0.001, R"(
msp.add_line((10, 0), (0, 0))
msp.add_line((0, 0), (0, 10))
msp.add_line((0, 10), (10, 10))
msp.add_arc((10, 5.0000075), 5.0000075, -90, 90)
)",
                    1, {"139.27"}},
        OutlineCase{"bent_wall", 1.0, R"(
a = math.radians(0.65)
e = (14000 + 6000 * math.cos(a), 6000 * math.sin(a))
ring([(0, 0), (14000, 0), e, (e[0], 5000), (0, 5000)])
)",
                    1, {"99793883.51"}},
        OutlineCase{"corner_overshoot_small", 0.01, R"(
msp.add_line((0, 0), (10, 0))
msp.add_line((10, 0), (10, 10.005))
msp.add_line((10.005, 10), (0, 10))
msp.add_line((0, 10), (0, 0))
)",
                    1, {"100"}},
        OutlineCase{"corner_overshoot_walls", 0.5, R"(
msp.add_line((0, 0), (100, 0))
msp.add_line((100, 0), (100, 100.49))
msp.add_line((100.49, 100), (0, 100))
msp.add_line((0, 100), (0, 0))
)",
                    1, {"10000"}},
        // Slender and turned: chords of its samples would stray off its ends.
        OutlineCase{"full_ellipse", 0.005, "msp.add_ellipse((0, 0), major_axis=(50, 30), ratio=0.05)\n", 1,
                    {"534.07"}},
        OutlineCase{"closed_spline", 0.005, R"(
pts = []
for i in range(8):
    t = 2 * math.pi * i / 8
    r = 20 + 5 * math.cos(3 * t)
    pts.append((r * math.cos(t), r * math.sin(t), 0))
msp.add_spline().set_closed(pts, degree=3)
)",
                    1, {"-"}},
        // The bottom side a spline with a hook in its last tenth.
        OutlineCase{"hooked_spline", 0.01, R"(
msp.add_open_spline([(0, 0), (30, 0), (60, 0), (85, 0), (93, 0), (95, 6), (97, 0), (100, 0)], degree=3)
msp.add_line((100, 0), (100, 50))
msp.add_line((100, 50), (0, 50))
msp.add_line((0, 50), (0, 0))
)",
                    1, {"-"}},
        // A circle standing on the plane of the square, and one above it.
        OutlineCase{"upright_circles", 0.01, R"(
square(0, 0, 10)
ocs = OCS((0, 1, 0))
msp.add_circle(ocs.from_wcs((20, 0, 0)), 2, dxfattribs={'extrusion': (0, 1, 0)})
msp.add_circle(ocs.from_wcs((30, 0, 5)), 2, dxfattribs={'extrusion': (0, 1, 0)})
)",
                    1, {"100"}},
        // The user's block has the temporary record's name and is shown twice.
        OutlineCase{"temporary_block_name_clash", 0.01, R"(
b = doc.blocks.new('Klv_Tmp_Btr_1')
square(0, 0, 10, b)
msp.add_blockref('Klv_Tmp_Btr_1', (0, 0))
msp.add_blockref('Klv_Tmp_Btr_1', (50, 0))
)",
                    2, {"100", "100"}},
        OutlineCase{"gap_below_tolerance", 0.1, R"(
msp.add_line((0, 0), (10, 0))
msp.add_line((10, 0), (10, 10))
msp.add_line((10, 10), (0, 10))
msp.add_line((0, 10), (0, 0.09))
)",
                    1, {"100"}},
        OutlineCase{"gap_above_tolerance", 0.1, R"(
msp.add_line((0, 0), (10, 0))
msp.add_line((10, 0), (10, 10))
msp.add_line((10, 10), (0, 10))
msp.add_line((0, 10), (0, 0.12))
)",
                    0, {}},
        OutlineCase{"t_junction_overshooting", 0.1, R"(
square(0, 0, 10)
msp.add_line((5, 0), (5, 10.05))
msp.add_line((10, 5), (14, 5))
)",
                    1, {"100"}},
        OutlineCase{"t_junction_stopping_short", 0.1, R"(
square(0, 0, 10)
msp.add_line((5, 0), (5, 9.95))
msp.add_line((10.05, 5), (14, 5))
)",
                    1, {"100"}},
        OutlineCase{"collinear_overlaps", 0.01, R"(
msp.add_line((0, 0), (6, 0))
msp.add_line((4, 0), (10, 0))
msp.add_line((10, 0), (10, 10))
msp.add_line((10, 10), (3, 10))
msp.add_line((0, 10), (7, 10))
msp.add_line((0, 10), (0, 0))
)",
                    1, {"100"}},
        OutlineCase{"nested_outlines", 0.01, "square(0, 0, 30)\nsquare(10, 10, 10)\nmsp.add_circle((40, 40), 2)\n", 2,
                    {"900", "12.566"}},
        OutlineCase{"touching_outlines", 0.01, "square(0, 0, 10)\nsquare(10, 3, 5)\n",
                    1, {"125"}},
        // Outlines that touch at one point are two rings, as a union gives them.
        OutlineCase{"corner_touching_squares", 0.01, "square(0, 0, 10)\nsquare(-5, -5, 5)\n", 2, {"100", "25"}},
        OutlineCase{"chain_of_three_squares", 0.01, "square(0, 0, 10)\nsquare(10, 10, 6)\nsquare(16, 16, 3)\n", 3,
                    {"100", "36", "9"}},
        // One closed polyline through one point twice, the right side of its
        // right loop a half circle.
        OutlineCase{"figure_eight", 0.01, R"(
msp.add_lwpolyline([(0, 0, 0), (10, 5, -1), (10, -5, 0), (0, 0, 0), (-10, 5, 0), (-10, -5, 0)], format='xyb',
                   close=True)
)",
                    2, {"89.27", "50"}},
        // A room with a partition, one with a stub wall, corner to corner,
        // and walls that end in the open.
        OutlineCase{"rooms_sharing_a_corner", 0.01, R"(
ring([(0, 0), (10, 0), (10, 8), (0, 8)])
msp.add_line((4, 0), (4, 8))
ring([(10, 8), (18, 8), (18, 16), (10, 16)])
msp.add_line((14, 8), (14, 11))
msp.add_line((18, 16), (22, 16))
msp.add_line((20, 0), (30, 0))
)",
                    2, {"80", "64"}},
        // Most curves on the XY plane, a circle on a parallel plane above it.
        OutlineCase{"curves_on_two_planes", 0.01, "square(0, 0, 10)\nmsp.add_circle((30, 0, 5), 3)\n", 2,
                    {"100", "28.274"}}));

}  // namespace
