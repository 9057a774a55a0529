// The host saves back what it opened: a drawing written by another program,
// saved without a command, holds the same entities, handles, layouts, blocks,
// layers and objects and passes a strict audit; after a run of the boundary
// command it holds all that and the outlines. So does one of R13 or R14,
// made here from one of 2000. A drawing older than R13, or one of 2000
// without handles or objects, is saved in the form of 2000 with handles of
// its own: it holds the same entities by kind, block and layer, in the same
// order, with their linetypes, text styles and extension data.
#include "host_runner.h"
#include "../dxf/dxf_test_util.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One row of the test table. MakeDrawing turns its version and statements into a DXF file, the
// host saves that file again, and a Python script compares the two. It is an aggregate with
// defaults, so a row may stop after its statements and then expects one outline written as a
// polyline. The members are plain pointers, so text built as a std::string must live as long as
// the tests do. The long bodies are therefore constants at namespace scope, passed by c_str(); a
// pointer into a temporary would dangle.
struct KeepCase {
    // Serves as both the suffix of the test's name and the end of its folder's name: "mesh" works
    // in "keep_mesh". GoogleTest needs it to be unique within the suite and made of letters,
    // digits and underscores, so a dash or a space will not do.
    const char* name;
    // ezdxf's name for it, or one of the forms r14_form.py makes from 2000.
    const char* version;
    // Statements with `doc` and `msp`; `fmt` may be set to 'bin', `post` to a
    // function that edits the file's text (for what ezdxf will not write).
    const char* body;
    // Count closed shapes, not entities. "true_colour" adds a circle and a loose line and expects
    // 2, the square and the circle, since the line closes nothing. "r14_blocks_layers" expects 3:
    // the square, the circle seen through the block reference and the circle in model space. The
    // 3D faces add none.
    int outlines = 1;  // what the boundary command finds: the square and what the body adds
    // What the command writes for each outline, as the settings say.
    enum Output { kPolylines, kWipeouts, kHatches } output = kPolylines;
};

// The settings that give the output, and the kinds it adds for each outline.
const std::vector<std::pair<std::string, std::string>> kWipeoutSettings = {
    {"m_generate_wipeout = 0", "m_generate_wipeout = 1"}};
// Hatches replace the polylines here, because the second pair turns polylines off. The wipeout
// settings leave polylines on, so a wipeout case expects two kinds for each outline and a hatch
// case expects one. Each pair gives the setting as it stands before the change and then as it is
// wanted.
const std::vector<std::pair<std::string, std::string>> kHatchSettings = {
    {"m_genatate_solid_shape = 0", "m_genatate_solid_shape = 1"}, {"m_genetate_polyline = 1", "m_genetate_polyline = 0"}};

// Four lines round a square, so that the boundary command finds one outline.
const char* kSquare = R"(
for a, b in (((0, 0), (40, 0)), ((40, 0), (40, 40)), ((40, 40), (0, 40)), ((0, 40), (0, 0))):
    msp.add_line(a, b)
)";

// Kinds that need a class record (a mesh whose extension data names a
// leader by handle), a multileader naming styles by handle, a leader naming
// a dimension style and a paper-space viewport of 2000 that freezes a
// layer: what a drawing without handles or objects may hold.
const std::string kClassesAndReferences = R"(from ezdxf.render import mleader
m = msp.add_mesh()
with m.edit_data() as data:
    data.vertices = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)]
    data.faces = [[0, 1, 2, 3]]
ml = msp.add_multileader_mtext('Standard')
ml.set_content('note')
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(-20, -20)])
ml.build(insert=Vec2(-10, -10))
doc.dimstyles.new('ARROWS', dxfattribs={'dimasz': 4.0, 'dimclrd': 1, 'dimscale': 2.0})
leader = msp.add_leader([(0, 0), (5, 5), (10, 5)], dimstyle='ARROWS')
doc.appids.new('OTHERAPP')
m.set_xdata('OTHERAPP', [(1000, 'linked'), (1005, leader.dxf.handle)])
doc.layers.add('HIDDEN')
doc.layout('Layout1').add_viewport(center=(50, 50), size=(80, 80), view_center_point=(0, 0),
                                   view_height=40).frozen_layers = ['HIDDEN']
)";
// The same with a class record of its own for the mesh, which is the one saved.
const std::string kOwnClassRecord = kClassesAndReferences + R"(
mesh_class = '  0\nCLASS\n  1\nMESH\n  2\nAcDbSubDMesh\n  3\nObjectDBX Classes\n 90\n0\n280\n0\n281\n1\n'
post = lambda t: t.replace('  2\nCLASSES\n', '  2\nCLASSES\n' + mesh_class, 1))";

// Entities the host reads with a linetype of the drawing, a text style and
// extension data (handles naming one read and one kept), between 3D faces,
// which it keeps, in model space and a block, and some naming a linetype or
// style the drawing lacks; `extra` holds the attributes of 2000 the version has.
const std::string kReadAttributes = R"(doc.appids.new('OTHERAPP')
doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1], description='Dashed __ __')
doc.styles.new('ROMANS', dxfattribs={'font': 'romans.shx'})
dashed = dict(linetype='DASHED', **extra)
line = msp.add_line((50, 0), (60, 10), dxfattribs=dashed)
face = msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)], dxfattribs=dashed)
ring = msp.add_circle((80, 20), 5, dxfattribs={'linetype': 'DASHED', 'thickness': 3.5})
ring.set_xdata('OTHERAPP', [(1000, 'next to'), (1005, line.dxf.handle), (1040, 2.5)])
msp.add_arc((80, 50), 5, 0, 90, dxfattribs={'linetype': 'BYBLOCK', 'thickness': -2}).set_xdata('OTHERAPP', [(1070, 3)])
msp.add_polyline2d([(100, 0), (110, 0), (110, 10)], dxfattribs=dict(thickness=4, flags=128, **dashed)).set_xdata('OTHERAPP', [(1000, 'open')])
msp.add_3dface([(20, 0, 0), (30, 0, 0), (30, 10, 0)], dxfattribs={'linetype': 'DASHED'})
msp.add_text('note', dxfattribs={'style': 'ROMANS', 'insert': (0, 60), 'thickness': 0.5}).set_xdata('OTHERAPP', [(1005, face.dxf.handle)])
msp.add_text('plain', dxfattribs={'insert': (0, 70), 'style': 'UNDEFINED'})
msp.add_text('centred', dxfattribs={'insert': (18, 60), 'halign': 1, 'valign': 2, 'align_point': (20, 61)})
msp.add_text('mirrored', dxfattribs={'insert': (30, 60), 'text_generation_flag': 2})
msp.add_text('fitted', dxfattribs={'insert': (40, 60), 'halign': 5, 'align_point': (50, 60)})
msp.add_line((0, 90), (10, 90), dxfattribs={'linetype': 'UNDEFINED', 'thickness': 1.5})
msp.add_point((5, 95), dxfattribs={'thickness': 2.5, 'angle': 30})
msp.add_linear_dim(base=(0, -10), p1=(0, -5), p2=(30, -5), dxfattribs={'text_rotation': 30}).render()
mark = doc.blocks.new('MARK')
mark.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
mark.add_line((0, 0), (2, 0), dxfattribs=dashed).set_xdata('OTHERAPP', [(1000, 'in a block')])
mark.add_3dface([(0, 0, 0), (0, 1, 0), (1, 1, 0)], dxfattribs={'linetype': 'DASHED'})
msp.add_blockref('MARK', (200, 200), dxfattribs={'linetype': 'DASHED'})
)";
// The same in R12, which ezdxf writes without linetype scales: the file gets them.
const std::string kReadAttributesR12 = "extra = {}\n" + kReadAttributes +
                                      "post = lambda t: t.replace('  6\\nDASHED\\n', '  6\\nDASHED\\n 48\\n2.0\\n')";
// In 2000 with lineweights too, and kinds of 2000 the host reads (a hatch's
// pattern is drawn from its lines and its curved edges are curves, which
// the database does not hold).
const std::string kReadAttributes2000 = "extra = {'ltscale': 2.0, 'lineweight': 50}\n" + kReadAttributes + R"(
msp.add_lwpolyline([(100, 50), (110, 50), (110, 60)], dxfattribs=dict(thickness=6, flags=128, **dashed)).set_xdata('OTHERAPP', [(1005, ring.dxf.handle)])
msp.add_leader([(0, 0), (5, 5), (10, 5)], dxfattribs={'lineweight': 25})
msp.add_mtext('more', dxfattribs={'style': 'ROMANS', 'insert': (0, 80), 'lineweight': 18})
msp.add_mtext('wrapped words', dxfattribs={'insert': (0, 100), 'width': 30, 'attachment_point': 5,
                                           'line_spacing_factor': 1.5, 'line_spacing_style': 2})
msp.add_ellipse((120, 50), (10, 0), 0.5, dxfattribs=dashed)
hatch = msp.add_hatch(dxfattribs=dashed)
hatch.set_pattern_fill('ANSI31', scale=2.0, angle=30)
hatch.paths.add_polyline_path([(130, 0), (150, 0), (150, 20)], is_closed=True)
msp.add_hatch().paths.add_polyline_path([(160, 0), (170, 0), (170, 10)], is_closed=True)
bound = msp.add_hatch(dxfattribs={'associative': 1})
curved = bound.paths.add_edge_path()
curved.source_boundary_objects = [line.dxf.handle]
curved.add_ellipse((180, 10), (10, 0), 0.5, 0, 180)
curved.add_spline(control_points=[(170, 10), (175, 0), (185, 0), (190, 10)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1])
)";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeepCase. A failure then names the case, where the default would print the bytes of the struct.
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

// Root of the source tree, where the Python helpers r14_form.py and keep_compare.py are found
// under tests/e2e. MakeDrawing also places the path inside a single-quoted Python literal, so it
// must be readable there as it stands.
std::string Source()
{
    // The environment goes before the default given at build time, so built tests can run against
    // a source tree in another place. A variable that is set but empty still counts as set, since
    // getenv returns null only for a missing one.
    const char* s = std::getenv("VLMR_SOURCE_DIR");
    return s ? s : VLMR_SOURCE_DIR_DEFAULT;
}

// Whether the saved drawing has handles of its own, and so is compared by kind.
bool SavedAfresh(const std::string& version) { return version == "R12" || version.rfind("R2000-no-", 0) == 0; }

// Writes the drawing of `version` with the square and `body` to `path` by ezdxf.
PyRun MakeDrawing(const std::filesystem::path& dir, const std::string& version, const std::string& body,
                  const std::string& path)
{
    // True for the forms that ezdxf does not write itself: it makes a drawing of 2000 and r14_form
    // rewrites the file. rfind with position 0 tests the start of the text alone, so "R14-binary"
    // and "R2000-no-handles" match, while "R2013" does not match "R13". The dash in "R2000-" keeps
    // a plain "R2000" out, which ezdxf writes directly.
    const bool made = version.rfind("R13", 0) == 0 || version.rfind("R14", 0) == 0 || version.rfind("R2000-", 0) == 0;
    // The order of the script matters. The defaults of fmt and post come before the body, so that
    // the body can override them. The post function works on the saved text, and the conversion
    // comes last, so it sees the edited file: "r14_without_seed" loses its $HANDSEED while the
    // file is still in the form of 2000. The square ends with a line break, so a body starts at
    // the left margin; a body may lack one at its end, so the text after it begins with one.
    WriteAll(dir / "make.py", std::string("import sys, ezdxf\nfrom ezdxf.math import Vec2, Vec3\n") +
                                  "sys.path.insert(0, '" + Source() + "/tests/e2e')\nimport r14_form\n" +
                                  "doc = ezdxf.new('" + (made ? "R2000" : version) + "')\n" +
                                  "msp = doc.modelspace()\nfmt = 'asc'\npost = None\n" + kSquare + body +
                                  "\ndoc.saveas(sys.argv[1], fmt=fmt)\nif post:\n"
                                  "    text = open(sys.argv[1]).read()\n"
                                  "    open(sys.argv[1], 'w').write(post(text))\n" +
                                  (made ? "r14_form.convert(sys.argv[1], '" + version + "')\n" : ""));
    // The drawing's path travels as an argument and is read as sys.argv[1], so it needs quoting
    // for the command line but no escaping inside the Python source. The script stays in the
    // folder, where a failing case can be run again by hand.
    return RunPython(Quote((dir / "make.py").string()) + " " + Quote(path));
}

// Compares a saved drawing with the one it came from. The order of the paths counts: the input is
// the reference, and what the output lacks is reported as lost. The options are appended as they
// are, so a text that is not empty has to begin with a space, as in " --added --by-kind".
PyRun Compare(const std::string& in, const std::string& out, const std::string& options)
{
    return RunPython(Quote(Source() + "/tests/e2e/keep_compare.py") + " " + Quote(in) + " " + Quote(out) + options);
}

// Builds the input afresh for each test, so neither test of a case depends on the other having
// run. The host reads in.dxf and saves under another name, which leaves the input unchanged for
// the comparison that follows.
class KeepDrawing : public ::testing::TestWithParam<KeepCase> {
protected:
    // A skip or a failed ASSERT in here keeps GoogleTest from running the test body. The tests can
    // therefore rely on m_in naming a drawing that the script finished writing.
    void SetUp() override
    {
        // Without ezdxf there is neither an input to open nor a way to compare, so the case is
        // reported as skipped and not as passed or failed.
        if (!HaveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
        m_dir = FreshFolder(std::string("keep_") + GetParam().name);
        m_in = (m_dir / "in.dxf").string();
        PyRun made = MakeDrawing(m_dir, GetParam().version, GetParam().body, m_in);
        // Fatal on purpose: if the body raises an error in Python there may be no drawing at all,
        // and the host's complaint about a missing file would hide the cause. The script's output
        // holds the traceback.
        ASSERT_EQ(made.status, 0) << made.output;
    }

    // Runs the host with the script lines, saves, and compares with ezdxf.
    PyRun saveAndCompare(const std::vector<std::string>& lines, const std::string& out)
    {
        // The input comes first, then the place to save to. With no script lines the list ends
        // here, and the host just opens the drawing and saves it.
        std::vector<std::string> args = {m_in, "--save", out};
        // Each line gets a --run of its own, in order. {"VLMR", "ALL", ""} becomes --run VLMR
        // --run ALL --run "", and the empty argument has to survive, because it is the answer that
        // ends the selection.
        for (const auto& l : lines) {
            args.push_back("--run");
            args.push_back(l);
        }
        // The host has to run in the same folder that ImportSettings was given, or the wipeout and
        // hatch cases would run with the default output.
        HostRun run = RunHost(args, m_dir);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure here the comparison still runs, so one report can show
        // both what the host said and what was lost.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The exit code is not enough: the host returns 0 even when it leaves entities out and
        // only prints how many, as the test of the old drawing below shows. The cases in this
        // table must lose nothing, so the message itself is a failure.
        EXPECT_EQ(run.output.find("not saved"), std::string::npos) << run.output;
        // Additions are allowed only when a command ran. Comparing by kind is needed where the
        // saved file gets new handles, as the old ones cannot then be used to pair entities. An
        // R12 case after the command gets " --added --by-kind", an R14 case gets " --added", and
        // an R2013 case saved without a command gets no option.
        return Compare(m_in, out,
                       std::string(lines.empty() ? "" : " --added") +
                           (SavedAfresh(GetParam().version) ? " --by-kind" : ""));
    }

    // Holds all that a case leaves behind: make.py, in.dxf, the saved same.dxf or run.dxf, and the
    // settings imported for the host.
    std::filesystem::path m_dir;
    std::string m_in;
};

TEST_P(KeepDrawing, SavedWithoutACommandLosesNothing)
{
    // An empty list means that --added is not passed, so an entity the host adds on its own counts
    // as a difference just as a lost one does.
    PyRun same = saveAndCompare({}, (m_dir / "same.dxf").string());
    EXPECT_EQ(same.status, 0) << same.output;
}

TEST_P(KeepDrawing, SavedAfterTheBoundaryCommandKeepsAllAndAddsTheOutlines)
{
    // Polyline cases import nothing and rely on the defaults of a fresh folder, where polylines
    // are on and wipeouts and hatches are off. A change of those defaults would show up here as
    // wrong kinds.
    const KeepCase::Output output = GetParam().output;
    if (output != KeepCase::kPolylines) {
        // Has to come before the run, which picks the settings up from the folder. ImportSettings
        // returns an empty text on success and otherwise the reason, which the assertion prints.
        ASSERT_EQ(ImportSettings(m_dir, output == KeepCase::kWipeouts ? kWipeoutSettings : kHatchSettings), "");
    }
    PyRun run = saveAndCompare({"VLMR", "ALL", ""}, (m_dir / "run.dxf").string());
    // Status 0 means that the original content is still there even though outlines were added. How
    // many were added, and of which kind, is checked separately below.
    EXPECT_EQ(run.status, 0) << run.output;
    // The line break belongs to the number. Without it "added LWPOLYLINE 1" would also be found in
    // "added LWPOLYLINE 12", and a case that expects one outline would pass with twelve.
    const std::string outlines = std::to_string(GetParam().outlines) + "\n";
    std::vector<std::string> kinds = {"LWPOLYLINE"};
    // Wipeouts come on top of the polylines, hatches in place of them. The order of the names
    // matters, because the expected text is searched for as one piece: LWPOLYLINE has to stand
    // before WIPEOUT, as the comparison prints them.
    if (output == KeepCase::kWipeouts)
        kinds = {"LWPOLYLINE", "WIPEOUT"};
    else if (output == KeepCase::kHatches)
        kinds = {"HATCH"};
    std::string expected;
    // For "r13_wipeouts", with a square and a circle, this builds "added LWPOLYLINE 2", a line
    // break, "added WIPEOUT 2" and another break. The count is the same for each kind, since an
    // outline yields one entity of each.
    for (const std::string& kind : kinds)
        expected += "added " + kind + " " + outlines;
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

// Both tests run once for each row. In the raw strings a \n reaches Python as an escape, so the
// post functions can match whole DXF groups. Such a match is exact, and Python's replace does
// nothing when it finds none: move the block reference of "insert_zero_zscale" away from (60, 60)
// and its scale of zero is no longer written, yet the case would still pass. Change the
// coordinates in a body and in its post function together.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KeepDrawing,
    ::testing::Values(
        KeepCase{"leader", "R2013", "msp.add_leader([(0, 0), (5, 5), (10, 5)])"},
        KeepCase{"multileader", "R2018", R"(from ezdxf.render import mleader
ml = msp.add_multileader_mtext('Standard')
ml.set_content('note')
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(-20, -20)])
ml.build(insert=Vec2(-10, -10)))"},
        KeepCase{"solid3d", "R2013", "msp.add_3dsolid()"},
        KeepCase{"face3d", "R2013", "msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)])"},
        KeepCase{"mesh", "R2013", R"(m = msp.add_mesh()
with m.edit_data() as data:
    data.vertices = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)]
    data.faces = [[0, 1, 2, 3]])"},
        KeepCase{"polyface", "R2010", R"(pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0)]))"},
        KeepCase{"polymesh", "R2010", R"(pm = msp.add_polymesh((3, 3))
for i in range(3):
    for j in range(3):
        pm.set_mesh_vertex((i, j), (i * 5, j * 5, i * j)))"},
        KeepCase{"zero_radius_arc", "R2013", "msp.add_arc((5, 5), 0, 0, 90)"},
        KeepCase{"insert_zero_zscale", "R2013", R"(b = doc.blocks.new('B')
b.add_circle((0, 0), 1)
msp.add_blockref('B', (60, 60))
post = lambda t: t.replace('  2\nB\n 10\n60.0\n 20\n60.0\n 30\n0.0\n', '  2\nB\n 10\n60.0\n 20\n60.0\n 30\n0.0\n 43\n0.0\n'))"},
        KeepCase{"layouts_viewports", "R2013", R"(sheet = doc.layouts.new('Sheet 2')
sheet.add_viewport(center=(100, 100), size=(100, 100), view_center_point=(20, 20), view_height=60)
doc.layouts.get('Layout1').add_viewport(center=(50, 50), size=(80, 80), view_center_point=(0, 0), view_height=40)
sheet.add_circle((10, 10), 3))"},
        KeepCase{"xdata", "R2013", R"(doc.appids.new('OTHERAPP')
line = msp.add_line((0, 50), (10, 60))
line.set_xdata('OTHERAPP', [(1000, 'kept'), (1040, 1.5), (1070, 7)])
xd = line.new_extension_dict()
xd.add_xrecord('OTHERAPP_DATA').reset([(1, 'a'), (40, 2.0)]))"},
        // A true colour is a change only where the command made one: these stay as read.
        KeepCase{"true_colour", "R2013", R"(doc.appids.new('OTHERAPP')
doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1], description='Dashed __ __')
tinted = {'true_color': 0x123456, 'linetype': 'DASHED', 'lineweight': 35, 'thickness': 2}
msp.add_circle((80, 20), 5, dxfattribs=tinted).set_xdata('OTHERAPP', [(1000, 'tinted')])
msp.add_line((50, 0), (60, 10), dxfattribs=dict(color=5, **tinted)).set_xdata('OTHERAPP', [(1040, 2.5)]))", 2},
        KeepCase{"foreign_dictionaries", "R2013", R"(d = doc.rootdict.add_new_dict('OTHERAPP_DICT')
d.add_dict_var('SETTING', 'value')
d.add_xrecord('RECORD').reset([(1, 'text'), (70, 3)]))"},
        KeepCase{"binary", "R2013", R"(fmt = 'bin'
msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)])
msp.add_circle((20, 20), 5))"},
        KeepCase{"binary_r2000", "R2000", R"(fmt = 'bin'
msp.add_leader([(0, 0), (5, 5), (10, 5)]))"},
        KeepCase{"mline", "R2013", R"(msp.add_mline([(100, 100), (130, 100), (130, 130), (100, 130)], close=True))", 2},
        KeepCase{"mline_open_capped", "R2013", R"(style = doc.mline_styles.new('CAPPED')
style.elements.append(2.0)
style.elements.append(-2.0)
style.dxf.flags = 16 | 256
msp.add_mline([(100, 100), (140, 100)], dxfattribs={'style_name': 'CAPPED', 'style_handle': style.dxf.handle}))", 2},
        KeepCase{"non_ascii_layer_r2000", "R2000", R"(doc.layers.add('Blæser')
msp.add_circle((20, 20), 5, dxfattribs={'layer': 'Blæser'}))"},
        KeepCase{"non_ascii_layer", "R2013", R"(doc.layers.add('Blæser Ж')
msp.add_circle((20, 20), 5, dxfattribs={'layer': 'Blæser Ж'}))"},
        KeepCase{"emoji_layer", "R2013", R"(doc.layers.add('Layer 🙂')
msp.add_circle((20, 20), 5, dxfattribs={'layer': 'Layer 🙂'}))"},
        KeepCase{"r12_lines_circles", "R12", R"(doc.layers.add('Rings', color=3)
msp.add_circle((80, 20), 5, dxfattribs={'layer': 'Rings'})
msp.add_line((50, 0), (60, 10)))", 2},
        KeepCase{"r12_face3d", "R12", R"(doc.appids.new('OTHERAPP')
doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1], description='Dashed __ __')
doc.layers.add('Flächen', linetype='DASHED')
face = msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)], dxfattribs={'layer': 'Flächen'})
face.set_xdata('OTHERAPP', [(1000, 'kept'), (1040, 1.5)])
msp.add_3dface([(20, 0, 0), (30, 0, 0), (30, 10, 0)], dxfattribs={'linetype': 'DASHED'})
doc.layout('Layout1').add_3dface([(0, 0, 0), (5, 0, 0), (5, 5, 0)]))"},
        KeepCase{"r12_polyface", "R12", R"(pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0)])
pf.append_face([(10, 0, 0), (20, 0, 0), (20, 10, 3), (10, 10, 0)]))"},
        KeepCase{"r12_polymesh", "R12", R"(pm = msp.add_polymesh((3, 3))
for i in range(3):
    for j in range(3):
        pm.set_mesh_vertex((i, j), (i * 5, j * 5, i * j)))"},
        KeepCase{"r12_attdef_in_block", "R12", R"(b = doc.blocks.new('TAGGED')
doc.styles.new('ROMANS', dxfattribs={'font': 'romans.shx'})
b.add_attdef('NUMBER', (0, -2), dxfattribs={'prompt': 'Room number', 'height': 1.5, 'style': 'ROMANS'})
b.add_circle((0, 0), 1)
msp.add_blockref('TAGGED', (60, 60)))", 2},
        KeepCase{"r12_insert_attributes", "R12", R"(b = doc.blocks.new('DOOR')
b.add_attdef('WIDTH', (0, 0))
b.add_line((0, 0), (0, 5))
ref = msp.add_blockref('DOOR', (60, 0))
ref.add_attrib('WIDTH', '900', (61, 1))
ref.add_attrib('LEAF', 'left', (61, 3), dxfattribs={'layer': 'NOTES'}))"},
        KeepCase{"r12_viewport", "R12", R"(doc.layout('Layout1').add_viewport(
    center=(50, 50), size=(80, 60), view_center_point=(20, 15), view_height=40,
    dxfattribs={'view_twist_angle': 10, 'circle_zoom': 500})
doc.layers.add('HIDDEN')
doc.layers.add('NOTES')
doc.layout('Layout1').add_viewport(center=(150, 50), size=(60, 60), view_center_point=(0, 0),
                                   view_height=20).frozen_layers = ['HIDDEN', 'NOTES'])"},
        KeepCase{"r12_insert_zero_zscale", "R12", R"(b = doc.blocks.new('FLAT')
b.add_attdef('TAG', (0, 0))
b.add_circle((0, 0), 1)
ref = msp.add_blockref('FLAT', (60, 60))
ref.add_attrib('TAG', 'kept', (60, 60))
msp.add_blockref('FLAT', (80, 60), dxfattribs={'column_count': 2, 'row_count': 2, 'column_spacing': 5, 'row_spacing': 5})
post = lambda t: t.replace(
    '  2\nFLAT\n 10\n60.0\n 20\n60.0\n 30\n0.0\n', '  2\nFLAT\n 10\n60.0\n 20\n60.0\n 30\n0.0\n 43\n0.0\n').replace(
    '  2\nFLAT\n 10\n80.0\n 20\n60.0\n 30\n0.0\n', '  2\nFLAT\n 10\n80.0\n 20\n60.0\n 30\n0.0\n 43\n0.0\n'))"},
        KeepCase{"r12_zero_radius_arc", "R12", "msp.add_arc((5, 5), 0, 0, 90)"},
        // Written by later programs: the spaces' block headers hold entities too.
        KeepCase{"r12_paper_space_block", "R12", R"(face = '  0\n3DFACE\n  8\n0\n' + ''.join(
    ' %d\n%s\n' % pair for pair in ((10, 0), (20, 0), (30, 0), (11, 5), (21, 0), (31, 0), (12, 5), (22, 5), (32, 0)))
def post(text):
    end = text.index('  0\nENDBLK', text.index('$Paper_Space'))
    return text[:end] + face + text[end:])"},
        KeepCase{"r12_without_handles", "R12", R"(msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)])
pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0)])
import re
def post(text):  # the records after the header lose their handles
    header, rest = text.split('ENDSEC', 1)
    return header.replace('$HANDLING\n 70\n1\n', '$HANDLING\n 70\n0\n') + 'ENDSEC' + re.sub(r'(?m)^  5\n[0-9A-F]+\n', '', rest))"},
        KeepCase{"r12_header", "R12", R"(doc.layers.add('Rings', color=3)
doc.linetypes.add('DASHED', pattern=[0.6, 0.5, -0.1], description='Dashed __ __')
doc.styles.new('ROMANS', dxfattribs={'font': 'romans.shx'})
msp.add_circle((80, 20), 5, dxfattribs={'layer': 'Rings'})
for name, value in (('$LUNITS', 4), ('$LUPREC', 6), ('$LTSCALE', 2.5), ('$TEXTSIZE', 3.5), ('$LIMMIN', (-10, -20)),
                    ('$LIMMAX', (1000, 800)), ('$EXTMIN', (0, 0, 0)), ('$EXTMAX', (85, 40, 0)),
                    ('$INSBASE', (5, 6, 7)), ('$DIMSCALE', 20.0), ('$DIMASZ', 0.18), ('$DIMTXT', 3.0),
                    ('$DIMBLK', 'DOT'), ('$DIMPOST', 'mm'), ('$CLAYER', 'Rings'), ('$CELTYPE', 'DASHED'),
                    ('$TEXTSTYLE', 'ROMANS'), ('$CECOLOR', 5), ('$ANGDIR', 1), ('$AUNITS', 1), ('$PDMODE', 34),
                    ('$USERI3', 42), ('$USERR2', 0.125), ('$TILEMODE', 0), ('$MENU', 'Menü'),
                    ('$UCSNAME', 'Schräg'), ('$UCSORG', (1, 2, 3)), ('$DIMSTYLE', 'ARCH')):
    doc.header[name] = value
doc.views.new('Übersicht', dxfattribs={'height': 120, 'width': 90, 'center': (40, 20), 'direction': (1, 1, 1),
                                       'target': (5, 5, 0), 'focal_length': 35, 'view_twist': 15})
doc.views.new('DETAIL', dxfattribs={'height': 10, 'width': 12, 'center': (80, 20)})
doc.ucs.new('Schräg', dxfattribs={'origin': (1, 2, 3), 'xaxis': (0, 1, 0), 'yaxis': (-1, 0, 0)})
doc.ucs.new('TOP', dxfattribs={'origin': (0, 0, 50)})
doc.appids.new('ONLY_IN_TABLE')
doc.dimstyles.new('ARCH', dxfattribs={'dimscale': 48.0, 'dimtxt': 0.125, 'dimasz': 0.1, 'dimtad': 1, 'dimclrd': 3})
doc.dimstyles.get('Standard').dxf.dimexo = 0.9
active = doc.viewports.get_config('*Active')[0]
active.dxf.center = (40, 20)
active.dxf.height = 75
active.dxf.snap_spacing = (2.5, 2.5)
doc.viewports.new('SPLIT', dxfattribs={'lower_left': (0, 0), 'upper_right': (0.5, 1), 'height': 30}))", 2},
        KeepCase{"r12_xdata_handles", "R12", R"(doc.appids.new('OTHERAPP')
doc.layers.add('Rings', color=3)
ring = msp.add_circle((80, 20), 7, dxfattribs={'layer': 'Rings'})
face = msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)])
face.set_xdata('OTHERAPP', [(1000, 'ring'), (1005, ring.dxf.handle), (1000, 'gone'), (1005, 'FFFF')])
other = msp.add_3dface([(20, 0, 0), (30, 0, 0), (30, 10, 0)], dxfattribs={'layer': 'Rings'})
other.set_xdata('OTHERAPP', [(1005, face.dxf.handle), (1040, 2.5)])
pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0)])
pf.set_xdata('OTHERAPP', [(1005, other.dxf.handle)]))", 2},
        KeepCase{"r14_unread_kinds", "R14", R"(msp.add_leader([(0, 0), (5, 5), (10, 5)])
msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)])
pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0)])
msp.add_arc((5, 5), 0, 0, 90)
doc.layout('Layout1').add_3dface([(0, 0, 0), (5, 0, 0), (5, 5, 0)])
doc.layout('Layout1').add_circle((10, 10), 3))"},
        KeepCase{"r14_blocks_layers", "R14", R"(doc.layers.add('Flächen', color=3)
b = doc.blocks.new('B')
b.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)], dxfattribs={'layer': 'Flächen'})
b.add_circle((0, 0), 1)
msp.add_blockref('B', (60, 60))
msp.add_circle((80, 20), 5, dxfattribs={'layer': 'Flächen'}))", 3},
        KeepCase{"r14_xdata_dictionaries", "R14", R"(doc.appids.new('OTHERAPP')
line = msp.add_line((0, 50), (10, 60))
line.set_xdata('OTHERAPP', [(1000, 'kept'), (1040, 1.5), (1070, 7)])
xd = line.new_extension_dict()
xd.add_xrecord('OTHERAPP_DATA').reset([(1, 'a'), (40, 2.0)])
d = doc.rootdict.add_new_dict('OTHERAPP_DICT')
d.add_xrecord('RECORD').reset([(1, 'text'), (70, 3)]))"},
        KeepCase{"r14_binary", "R14-binary", R"(msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)])
msp.add_leader([(0, 0), (5, 5), (10, 5)])
doc.layout('Layout1').add_circle((10, 10), 3))"},
        KeepCase{"r13_face3d", "R13", R"(msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5), (0, 10, 0)])
msp.add_circle((80, 20), 5))", 2},
        KeepCase{"r14_without_seed", "R14", R"(msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)])
import re
post = lambda t: re.sub(r'  9\n\$HANDSEED\n  5\n[0-9A-F]+\n', '', t))"},
        KeepCase{"r14_wipeouts", "R14", "msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)])", 1,
                 KeepCase::kWipeouts},
        KeepCase{"r13_wipeouts", "R13", "msp.add_circle((80, 20), 5)", 2, KeepCase::kWipeouts},
        KeepCase{"r13_hatches", "R13", "msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)])", 1, KeepCase::kHatches},
        KeepCase{"r2000_without_handles", "R2000-no-handles", R"(doc.layers.add('Flächen', color=3)
msp.add_leader([(0, 0), (5, 5), (10, 5)])
msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)], dxfattribs={'layer': 'Flächen'})
pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (10, 0, 0), (10, 10, 0)])
doc.appids.new('OTHERAPP')
msp.add_3dsolid().set_xdata('OTHERAPP', [(1000, 'kept')])
doc.layout('Layout1').add_3dface([(0, 0, 0), (5, 0, 0), (5, 5, 0)]))"},
        KeepCase{"r2000_without_objects", "R2000-no-objects", R"(msp.add_leader([(0, 0), (5, 5), (10, 5)])
msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 5)])
b = doc.blocks.new('B')
b.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
msp.add_blockref('B', (60, 60))
doc.layout('Layout1').add_3dface([(0, 0, 0), (5, 0, 0), (5, 5, 0)]))"},
        KeepCase{"r2000_without_handles_classes_references", "R2000-no-handles", kClassesAndReferences.c_str()},
        KeepCase{"r2000_without_objects_classes_references", "R2000-no-objects", kOwnClassRecord.c_str()},
        KeepCase{"r12_read_attributes_order", "R12", kReadAttributesR12.c_str(), 2},
        KeepCase{"r2000_without_objects_read_attributes_order", "R2000-no-objects", kReadAttributes2000.c_str(), 3},
        KeepCase{"r12_shape", "R12", R"(doc.styles.new('SHAPES', dxfattribs={'font': 'shapes.shx', 'flags': 1})
doc.styles.new('MORE', dxfattribs={'font': 'more.shx', 'flags': 1})
msp.add_shape('BOX', (50, 50), 2)
post = lambda t: t.replace('  2\nMORE\n', '  2\n\n'))"}),
    [](const auto& info) { return std::string(info.param.name); });

// What an old drawing holds that has no form of 2000 here (a polyline without
// vertices, an entity raised by an elevation) is counted; the rest is kept.
TEST(KeepOldDrawing, CountsWhatItCannotKeepAndKeepsTheRest)
{
    // This test does not use the fixture, so it has to check for ezdxf itself. GTEST_SKIP returns
    // from the test at once.
    if (!HaveEzdxf())
        GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
    auto dir = FreshFolder("keep_old_counted");
    std::string in = (dir / "in.dxf").string(), out = (dir / "out.dxf").string();
    // The post function makes two edits. It removes the Z group that follows the Y of 50.0, so the
    // attribute definition's insertion point is left with X and Y, and it puts group 38 with 5.0
    // right after the ATTDEF record's start. The height of RAISED is then given by its elevation
    // alone. The empty polyline is written by ezdxf as it is.
    PyRun made = MakeDrawing(dir, "R12", R"(msp.add_polyline2d([])
msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 0)])
msp.add_attdef('RAISED', (50, 50))
post = lambda t: t.replace(' 20\n50.0\n 30\n0.0\n', ' 20\n50.0\n').replace('ATTDEF\n  5\n', 'ATTDEF\n 38\n5.0\n  5\n'))",
                             in);
    ASSERT_EQ(made.status, 0) << made.output;
    HostRun run = RunHost({in, "--save", out}, dir);
    // Leaving an entity out is no error for the host: the save succeeds and the loss is told in
    // the message checked next.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The one counted is the polyline without vertices. If the raised attribute definition were
    // dropped as well, the number would be 2 and this text would not be found. The host does not
    // adapt the plural, hence "1 entities".
    EXPECT_NE(run.output.find("1 entities not saved (not read, and no form of 2000 here)."), std::string::npos)
        << run.output;
    // By kind, because an R12 drawing is saved with new handles. The status is not checked, since
    // a loss is expected here.
    PyRun compared = Compare(in, out, " --by-kind");
    // The whole output is compared, not searched, so a second loss, such as the 3D face or a side
    // of the square, fails the test. The line names the kind, the space, the layer and how many of
    // how many are gone.
    EXPECT_EQ(compared.output, "lost POLYLINE *MODEL_SPACE on 0: 1 of 1\n");
    // The attribute definition raised by its elevation stands at that height.
    PyRun raised = RunPython("-c \"import ezdxf, sys; d = ezdxf.readfile(sys.argv[1]); "
                             "print([tuple(a.dxf.insert) for a in d.modelspace().query('ATTDEF')])\" '" + out + "'");
    // X and Y come from the insertion point and 5.0 from group 38, so an elevation that was
    // ignored would show in the third number. The list has to hold exactly one point, which also
    // proves that the definition was neither dropped nor written twice.
    EXPECT_EQ(raised.output, "[(50.0, 50.0, 5.0)]\n");
}

}  // namespace
