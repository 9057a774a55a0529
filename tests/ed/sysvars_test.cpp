// System variables through acedGetVar/acedSetVar and the host's own side.
#include <gtest/gtest.h>

#include "../fixtures/host_state.h"
#include "ed/aced.h"

namespace {

class SysVarTest : public HostStateTest {};

TEST_F(SysVarTest, GetGivesTheVariablesType)
{
    resbuf rb{};
    // The fixture's starting value of CMDECHO is 1; the reset test below expects to get the same
    // value back.
    ASSERT_EQ(acedGetVar(L"CMDECHO", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSHORT);
    EXPECT_EQ(rb.resval.rint, 1);

    ASSERT_EQ(acedGetVar(L"cmdecho", &rb), RTNORM);  // names ignore case
    EXPECT_EQ(rb.resval.rint, 1);

    // Each text value is a string the caller must release. acutDelString also sets the pointer to
    // null, so the buffer keeps no dangling pointer.
    for (const wchar_t* name : {L"ACADVER", L"_VERNUM", L"DWGNAME"}) {
        resbuf text{};
        ASSERT_EQ(acedGetVar(name, &text), RTNORM) << cadhost::ToUtf8(name);
        EXPECT_EQ(text.restype, RTSTR);
        ASSERT_NE(text.resval.rstring, nullptr);
        EXPECT_EQ(text.resval.rstring, cadhost::GetSysVar(name));
        acutDelString(text.resval.rstring);
        EXPECT_EQ(text.resval.rstring, nullptr);
    }
    EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &rb), RTERROR);
    EXPECT_EQ(acedGetVar(nullptr, &rb), RTERROR);
    EXPECT_EQ(acedGetVar(L"CMDECHO", nullptr), RTERROR);
}

TEST_F(SysVarTest, SetChecksTypeAndReadOnly)
{
    resbuf zero{};
    zero.restype = RTSHORT;
    zero.resval.rint = 0;
    EXPECT_EQ(acedSetVar(L"CMDECHO", &zero), RTNORM);
    EXPECT_EQ(cadhost::GetSysVar(L"CMDECHO"), L"0");

    resbuf text{};
    text.restype = RTSTR;
    // A writable array, because resval.rstring is a pointer to non-const characters and cannot
    // take a literal.
    wchar_t value[] = L"Walls";
    text.resval.rstring = value;
    EXPECT_EQ(acedSetVar(L"CMDECHO", &text), RTERROR);  // a number takes no text
    EXPECT_EQ(acedSetVar(L"clayer", &text), RTNORM);
    EXPECT_EQ(cadhost::GetSysVar(L"CLAYER"), L"Walls");
    // The type check works both ways: a text variable refuses a number, and it also refuses a text
    // buffer whose string is null.
    EXPECT_EQ(acedSetVar(L"CLAYER", &zero), RTERROR);
    text.resval.rstring = nullptr;
    EXPECT_EQ(acedSetVar(L"CLAYER", &text), RTERROR);

    const std::wstring version = cadhost::GetSysVar(L"ACADVER");
    // The valid string goes back in first, so the refusal comes from the variable being read-only
    // and not from the null pointer set above.
    text.resval.rstring = value;
    EXPECT_EQ(acedSetVar(L"ACADVER", &text), RTERROR);  // read-only
    EXPECT_EQ(cadhost::GetSysVar(L"ACADVER"), version);
    EXPECT_EQ(acedSetVar(L"NOSUCHVAR", &zero), RTERROR);
}

TEST_F(SysVarTest, HostSettingIsSeenTypedAndResetRestores)
{
    // The host side writes every value as text; acedGetVar still gives CMDECHO back as a short, so
    // "0" becomes the number 0.
    cadhost::SetSysVar(L"cmdecho", L"0");
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"CMDECHO", &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSHORT);
    EXPECT_EQ(rb.resval.rint, 0);

    // A variable the host adds is text.
    cadhost::SetSysVar(L"VLMR_TESTVAR", L"abc");
    // This buffer comes from acutNewRb, so one acutRelRb releases both the buffer and the string
    // that acedGetVar put in it.
    resbuf* added = acutNewRb(RTNONE);
    ASSERT_EQ(acedGetVar(L"vlmr_testvar", added), RTNORM);
    EXPECT_EQ(added->restype, RTSTR);
    EXPECT_STREQ(added->resval.rstring, L"abc");
    EXPECT_EQ(acutRelRb(added), RTNORM);

    // A reset does two things: a built-in variable returns to its starting value, and one the host
    // added disappears, so acedGetVar refuses its name again.
    cadhost::ResetSysVars();
    EXPECT_EQ(cadhost::GetSysVar(L"CMDECHO"), L"1");
    EXPECT_EQ(cadhost::GetSysVar(L"VLMR_TESTVAR"), L"");
    EXPECT_EQ(acedGetVar(L"VLMR_TESTVAR", &rb), RTERROR);
}

}  // namespace
