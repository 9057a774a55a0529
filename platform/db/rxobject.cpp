/*
 * Builds the run-time class objects and a registry that finds them by name. A class object is made
 * on the first call of its desc(), which asks for the parent's desc() first, and its constructor
 * enters it in the registry. Nothing here deletes them, so the raw pointers in the registry stay
 * usable.
 */
#include "db/rxobject.h"

#include <map>
#include <mutex>

namespace {

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::wstring, AcRxClass*>& Registry()
{
    static std::map<std::wstring, AcRxClass*> classes;
    return classes;
}

}  // namespace

namespace cadhost {
namespace db {
void RegisterBuiltinClasses();  // dbclasses.cpp
}
}  // namespace cadhost

AcRxClass* AcRxObject::desc()
{
    static AcRxClass* cls = new AcRxClass(L"AcRxObject", nullptr);
    return cls;
}

AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }

bool AcRxObject::isKindOf(const AcRxClass* cls) const
{
    const AcRxClass* mine = isA();
    return mine && mine->isDerivedFrom(cls);
}

AcRxClass::AcRxClass(const ACHAR* name, AcRxClass* parent, Constructor create, const ACHAR* dxfName)
    : m_name(name ? name : L""), m_dxfName(dxfName ? dxfName : L""), m_parent(parent), m_create(create)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // emplace keeps the existing entry when the name is already registered.
    Registry().emplace(m_name, this);
}

AcRxClass* AcRxClass::desc()
{
    static AcRxClass* cls = new AcRxClass(L"AcRxClass", AcRxObject::desc());
    return cls;
}

AcRxClass* AcRxClass::isA() const { return AcRxClass::desc(); }

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const
{
    if (!other)
        return false;
    // Starts at this class itself, so a class counts as derived from itself. Classes are compared
    // by address, not by name.
    for (const AcRxClass* c = this; c; c = c->m_parent)
        if (c == other)
            return true;
    return false;
}

AcRxClass* acrxFindClass(const ACHAR* name)
{
    if (!name)
        return nullptr;
    // Must come before the lock: constructing an AcRxClass takes the same mutex.
    cadhost::db::RegisterBuiltinClasses();
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}
