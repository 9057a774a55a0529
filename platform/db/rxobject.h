// Run-time classes: every object knows its class, and classes know their parents,
// so that callers can ask isKindOf without C++ RTTI across module boundaries.
#pragma once
#include "db/adesk.h"

#include <string>
#include <vector>

class AcRxClass;

class AcRxObject {
public:
    virtual ~AcRxObject() = default;
    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }
    virtual AcRxClass* isA() const;
    bool isKindOf(const AcRxClass* cls) const;
    // A copy that belongs to the caller; null for classes that cannot be copied.
    virtual AcRxObject* clone() const { return nullptr; }
};

class AcRxClass : public AcRxObject {
public:
    typedef AcRxObject* (*Constructor)();
    AcRxClass(const ACHAR* name, AcRxClass* parent, Constructor create = nullptr,
              const ACHAR* dxfName = nullptr);
    static AcRxClass* desc();
    AcRxClass* isA() const override;

    const ACHAR* name() const { return m_name.c_str(); }
    const ACHAR* dxfName() const { return m_dxfName.c_str(); }
    AcRxClass* myParent() const { return m_parent; }
    bool isDerivedFrom(const AcRxClass* other) const;
    // A new default instance, or null for abstract classes.
    AcRxObject* create() const { return m_create ? m_create() : nullptr; }

private:
    std::wstring m_name;
    std::wstring m_dxfName;
    AcRxClass* m_parent;
    Constructor m_create;
};

// The class registered under a name (case-sensitive, like the host's class
// dictionary), or null.
AcRxClass* acrxFindClass(const ACHAR* name);

// Declares the run-time class members of a class. The definition side is
// DB_RX_DEFINE (abstract) or DB_RX_DEFINE_CREATABLE in the class's .cpp file.
#define DB_RX_DECLARE(CLS)                                                   \
public:                                                                      \
    static AcRxClass* desc();                                                \
    static CLS* cast(const AcRxObject* p)                                    \
    {                                                                        \
        return (p && p->isKindOf(CLS::desc())) ? static_cast<CLS*>(const_cast<AcRxObject*>(p)) \
                                               : nullptr;                    \
    }                                                                        \
    AcRxClass* isA() const override;

#define DB_RX_WIDEN_(s) L##s
#define DB_RX_WIDEN(s) DB_RX_WIDEN_(s)
#define DB_RX_DEFINE_IMPL(CLS, PARENT, CREATE)                               \
    AcRxClass* CLS::desc()                                                   \
    {                                                                        \
        static AcRxClass* cls = new AcRxClass(DB_RX_WIDEN(#CLS), PARENT::desc(), CREATE); \
        return cls;                                                          \
    }                                                                        \
    AcRxClass* CLS::isA() const { return CLS::desc(); }

#define DB_RX_DEFINE(CLS, PARENT) DB_RX_DEFINE_IMPL(CLS, PARENT, nullptr)
#define DB_RX_DEFINE_NEW(CLS, PARENT)                                        \
    DB_RX_DEFINE_IMPL(CLS, PARENT, []() -> AcRxObject* { return new CLS(); })
#define DB_RX_DEFINE_CREATABLE(CLS, PARENT)                                  \
    DB_RX_DEFINE_IMPL(CLS, PARENT, []() -> AcRxObject* { return new CLS(); }) \
    AcRxObject* CLS::clone() const { return new CLS(*this); }

// For creatable classes: the copy that clone() returns.
#define DB_RX_CLONE() AcRxObject* clone() const override;
