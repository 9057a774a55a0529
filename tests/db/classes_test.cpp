// Every kind a drawing file can hold is found by its class name before any
// object of it was made, with its place in the class tree.
#include "base/text.h"
#include "db/dbdim.h"
#include "db/dbsolid.h"
#include "db_fixture.h"

#include <memory>

namespace {

struct NamedClass {
    const wchar_t* name;
    AcRxClass* (*desc)();
    AcRxClass* (*parent)();
};

class ClassNames : public ::testing::TestWithParam<NamedClass> {};

// Looked up first: a look-up after desc() would find what desc() made.
TEST_P(ClassNames, AreFoundAndMakeTheirKind)
{
    const NamedClass& c = GetParam();
    AcRxClass* found = acrxFindClass(c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, c.desc());
    EXPECT_TRUE(found->isDerivedFrom(c.parent()));
    std::unique_ptr<AcRxObject> made(found->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), found);
}

INSTANTIATE_TEST_SUITE_P(
    Db, ClassNames,
    ::testing::Values(NamedClass{L"AcDbRotatedDimension", &AcDbRotatedDimension::desc, &AcDbDimension::desc},
                      NamedClass{L"AcDbAlignedDimension", &AcDbAlignedDimension::desc, &AcDbDimension::desc},
                      NamedClass{L"AcDb2LineAngularDimension", &AcDb2LineAngularDimension::desc,
                                 &AcDbDimension::desc},
                      NamedClass{L"AcDbDiametricDimension", &AcDbDiametricDimension::desc, &AcDbDimension::desc},
                      NamedClass{L"AcDbRadialDimension", &AcDbRadialDimension::desc, &AcDbDimension::desc},
                      NamedClass{L"AcDb3PointAngularDimension", &AcDb3PointAngularDimension::desc,
                                 &AcDbDimension::desc},
                      NamedClass{L"AcDbOrdinateDimension", &AcDbOrdinateDimension::desc, &AcDbDimension::desc},
                      NamedClass{L"AcDbSolid", &AcDbSolid::desc, &AcDbEntity::desc},
                      NamedClass{L"AcDbTrace", &AcDbTrace::desc, &AcDbEntity::desc}),
    [](const auto& info) { return cadhost::ToUtf8(info.param.name); });

}  // namespace
