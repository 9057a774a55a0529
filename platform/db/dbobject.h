// AcDbObject: what every database object shares, its identity and its open state.
// A resident object is reached through acdbOpenObject and given back with close();
// readers may share it, a writer has it alone. A new object (not yet in a
// database) belongs to whoever made it and is always read- and write-enabled.
#pragma once
#include "db/acadstrc.h"
#include "db/dbenums.h"
#include "db/dbid.h"
#include "db/rxobject.h"

#include <atomic>

class AcDbDatabase;

namespace cadhost {
namespace db {
struct ObjectAccess;
}
}  // namespace cadhost

class AcDbObject : public AcRxObject {
    DB_RX_DECLARE(AcDbObject)
public:
    AcDbObject();
    // A copy is a new object: no id, no owner, not open.
    AcDbObject(const AcDbObject& other);
    AcDbObject& operator=(const AcDbObject&) = delete;
    ~AcDbObject() override;

    AcDbObjectId objectId() const { return m_id; }
    AcDbObjectId ownerId() const { return m_owner; }
    Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
    AcDbDatabase* database() const { return m_database; }
    AcDbHandle handle() const { return m_handle; }
    void getAcDbHandle(AcDbHandle& h) const { h = m_handle; }

    Acad::ErrorStatus close();
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();

    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const { return false; }
    bool isNewObject() const { return m_id.isNull(); }
    bool isErased() const { return m_erased.load(); }
    bool isDatabaseResident() const { return !m_id.isNull(); }

    Acad::ErrorStatus erase(bool erasing = true);
    void recordGraphicsModified(bool = true) {}
    // Record a misuse (read or write without the open mode it needs) in the
    // audit; the call goes on, as a release build of the host would.
    Acad::ErrorStatus assertReadEnabled() const;
    Acad::ErrorStatus assertWriteEnabled(bool autoUndo = true, bool recordModified = true);

protected:
    // Called by erase() before the flag changes; a failure keeps the object as it is.
    virtual Acad::ErrorStatus subErase(bool erasing);

private:
    friend struct cadhost::db::ObjectAccess;
    AcDbObjectId m_id;
    AcDbObjectId m_owner;
    AcDbDatabase* m_database = nullptr;
    AcDbHandle m_handle;
    std::atomic<bool> m_erased{false};
    std::atomic<int> m_readers{0};
    std::atomic<bool> m_writer{false};
};

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false);

// Opens only when the object is of class T or derived; otherwise
// eNotThatKindOfClass and nothing is left open.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false)
{
    obj = nullptr;
    AcDbObject* p = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbObject(p, id, mode, openErased);
    if (es != Acad::eOk)
        return es;
    T* t = T::cast(p);
    if (!t) {
        p->close();
        return Acad::eNotThatKindOfClass;
    }
    obj = t;
    return Acad::eOk;
}

// Smart pointers that open on construction and close on destruction.
template <class T>
class AcDbObjectPointerBase {
public:
    AcDbObjectPointerBase() = default;
    AcDbObjectPointerBase(const AcDbObjectPointerBase&) = delete;
    AcDbObjectPointerBase& operator=(const AcDbObjectPointerBase&) = delete;
    ~AcDbObjectPointerBase() { close(); }

    Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false)
    {
        close();
        m_status = acdbOpenObject(m_ptr, id, mode, openErased);
        return m_status;
    }
    Acad::ErrorStatus openStatus() const { return m_status; }
    Acad::ErrorStatus close()
    {
        Acad::ErrorStatus es = Acad::eOk;
        if (m_ptr && !m_ptr->isNewObject())
            es = m_ptr->close();
        else if (m_ptr)
            delete m_ptr;
        m_ptr = nullptr;
        m_status = Acad::eNullObjectPointer;
        return es;
    }
    // Takes a new object into the pointer's care (deleted unless it becomes resident).
    Acad::ErrorStatus create()
    {
        close();
        m_ptr = new T();
        m_status = Acad::eOk;
        return m_status;
    }
    // Hands the object back without closing it.
    Acad::ErrorStatus release(T*& out)
    {
        out = m_ptr;
        m_ptr = nullptr;
        m_status = Acad::eNullObjectPointer;
        return Acad::eOk;
    }
    T* object() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    operator T*() const { return m_ptr; }

protected:
    T* m_ptr = nullptr;
    Acad::ErrorStatus m_status = Acad::eNullObjectPointer;
};

template <class T>
class AcDbObjectPointer : public AcDbObjectPointerBase<T> {
public:
    AcDbObjectPointer() = default;
    AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false)
    {
        this->open(id, mode, openErased);
    }
};

template <class T>
using AcDbSmartObjectPointer = AcDbObjectPointer<T>;
