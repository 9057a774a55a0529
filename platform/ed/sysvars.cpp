#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>

#include "base/text.h"
#include "ed/editor.h"
#include "ed/hostcmd.h"

namespace {

enum class VarType { Short, Real, Text };

struct Variable {
    // Chooses the restype that acedGetVar reports and the only one that acedSetVar accepts; value
    // stays text whatever the type.
    VarType type;
    std::wstring value;
    bool readOnly;
};

std::map<std::wstring, Variable> Defaults()
{
    return {
        {L"CMDECHO", {VarType::Short, L"1", false}},
        {L"ACADVER", {VarType::Text, L"24.2s (LMS Tech)", true}},
        {L"_VERNUM", {VarType::Text, L"U.152.0.0 (UNICODE)", true}},
        {L"PICKFIRST", {VarType::Short, L"1", false}},
        {L"CLAYER", {VarType::Text, L"0", false}},
        {L"CECOLOR", {VarType::Text, L"BYLAYER", false}},
        {L"DWGNAME", {VarType::Text, L"Drawing1.dwg", true}},
        {L"FILEDIA", {VarType::Short, L"1", false}},
        {L"LOCALE", {VarType::Text, L"ENU", true}},
        {L"TILEMODE", {VarType::Short, L"1", false}},
        {L"CVPORT", {VarType::Short, L"2", false}},
    };
}

std::mutex g_varMutex;
// The table is filled from Defaults on the first call. Callers hold g_varMutex for as long as they
// use the reference.
std::map<std::wstring, Variable>& Table()
{
    static std::map<std::wstring, Variable> table = Defaults();
    return table;
}

// Upper-cases the name first, so lookups ignore case. The pointer leads into the map, so it may be
// used only while the caller still holds g_varMutex.
Variable* Lookup(const std::wstring& name)
{
    auto it = Table().find(cadhost::ToUpperText(name));
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace

namespace cadhost {

// An existing variable keeps its type and read-only flag; an unknown name becomes a new writable
// Text variable.
void SetSysVar(const std::wstring& name, const std::wstring& value)
{
    std::lock_guard<std::mutex> lock(g_varMutex);
    Variable* v = Lookup(name);
    if (v)
        v->value = value;
    else
        Table()[ToUpperText(name)] = Variable{VarType::Text, value, false};
}

std::wstring GetSysVar(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(g_varMutex);
    Variable* v = Lookup(name);
    return v ? v->value : std::wstring();
}

void ResetSysVars()
{
    std::lock_guard<std::mutex> lock(g_varMutex);
    Table() = Defaults();
}

}  // namespace cadhost

int acedGetVar(const wchar_t* name, resbuf* result)
{
    if (!name || !result)
        return RTERROR;
    std::lock_guard<std::mutex> lock(g_varMutex);
    Variable* v = Lookup(name);
    if (!v)
        return RTERROR;
    // The result becomes a single item; anything it held before is overwritten, not released.
    result->rbnext = nullptr;
    switch (v->type) {
    case VarType::Short:
        result->restype = RTSHORT;
        result->resval.rint = static_cast<short>(std::wcstol(v->value.c_str(), nullptr, 10));
        break;
    case VarType::Real:
        result->restype = RTREAL;
        result->resval.rreal = std::wcstod(v->value.c_str(), nullptr);
        break;
    case VarType::Text:
        result->restype = RTSTR;
        // The string is a separate heap copy that the caller must free, with acutDelString or by
        // releasing the buffer.
        result->resval.rstring = acutNewString(v->value.c_str());
        break;
    }
    return RTNORM;
}

int acedSetVar(const wchar_t* name, const resbuf* value)
{
    if (!name || !value)
        return RTERROR;
    std::lock_guard<std::mutex> lock(g_varMutex);
    Variable* v = Lookup(name);
    if (!v || v->readOnly)
        return RTERROR;
    switch (v->type) {
    case VarType::Short:
        if (value->restype != RTSHORT)
            return RTERROR;
        v->value = std::to_wstring(value->resval.rint);
        break;
    case VarType::Real:
        if (value->restype != RTREAL)
            return RTERROR;
        v->value = std::to_wstring(value->resval.rreal);
        break;
    case VarType::Text:
        if (value->restype != RTSTR || !value->resval.rstring)
            return RTERROR;
        v->value = value->resval.rstring;
        break;
    }
    return RTNORM;
}

wchar_t* acutNewString(const wchar_t* text)
{
    if (!text)
        return nullptr;
    size_t n = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, n);
    return copy;
}

void acutDelString(wchar_t*& text)
{
    std::free(text);
    text = nullptr;
}

resbuf* acutNewRb(int type)
{
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb)
        rb->restype = static_cast<short>(type);
    return rb;
}

// Frees a whole chain, so each node must come from the heap. The next pointer is read before its
// node is freed, and only RTSTR nodes have a string freed with them.
int acutRelRb(resbuf* rb)
{
    while (rb) {
        resbuf* next = rb->rbnext;
        if (rb->restype == RTSTR)
            std::free(rb->resval.rstring);
        std::free(rb);
        rb = next;
    }
    return RTNORM;
}
