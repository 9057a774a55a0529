// A trip through ezdxf and back: ezdxf writes a drawing, our reader reads it
// and our writer writes it again; what each reader sees is then compared.
#pragma once
#include "base/text.h"
#include "db/acdb.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

struct EzdxfTrip {
    std::string in, out;  // ezdxf's file, and ours
    std::string audit;    // what audit.py printed of ours
};

// Runs the model-space statements of `body` (with `msp` and `doc`) under
// ezdxf into dir/in.dxf, reads that and writes it to dir/out.dxf, which
// must pass ezdxf's audit. Fails the test at the first step that fails.
inline void TripThroughEzdxf(const std::filesystem::path& dir, const std::string& body, EzdxfTrip& trip)
{
    WriteAll(dir / "make.py", "import sys, ezdxf\ndoc = ezdxf.new('R2013')\nmsp = doc.modelspace()\n" + body +
                                  "doc.saveas(sys.argv[1])\n");
    trip.in = (dir / "in.dxf").string();
    trip.out = (dir / "out.dxf").string();
    PyRun made = RunPython("'" + (dir / "make.py").string() + "' '" + trip.in + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    AcDbDatabase db(true, true);
    std::wstring error;
    cadhost::ReadReport report;
    ASSERT_TRUE(cadhost::ReadDxf(trip.in, &db, error, report)) << cadhost::ToUtf8(error);
    ASSERT_TRUE(cadhost::WriteDxf(trip.out, &db, error)) << cadhost::ToUtf8(error);
    PyRun audit = RunPython(SourceDir() + "/tests/dxf/audit.py '" + trip.out + "'");
    EXPECT_EQ(audit.status, 0) << audit.output;
    trip.audit = audit.output;
}

// What an ezdxf script printed about the file at `path`.
inline std::string EzdxfPrints(const std::filesystem::path& dir, const std::string& script, const std::string& path)
{
    WriteAll(dir / "print.py", script);
    PyRun run = RunPython("'" + (dir / "print.py").string() + "' '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

// Calls check(seen, who) with what each reading saw of the entity `name`.
template <class Seen, class Check>
void ExpectEachReading(const std::map<std::string, Seen>& read, const std::map<std::string, Seen>& ezdxf,
                       const std::map<std::string, Seen>& readBack, const std::string& name, Check check)
{
    const std::pair<const char*, const std::map<std::string, Seen>*> readings[] = {
        {"read", &read}, {"ezdxf", &ezdxf}, {"read back", &readBack}};
    for (const auto& [who, seen] : readings) {
        auto it = seen->find(name);
        if (it == seen->end())
            ADD_FAILURE() << who << " did not see " << name;
        else
            check(it->second, who);
    }
}
