// Documents and document locks. Each database the editor shows is one document;
// a lock records the thread that took it. Locks never block: the host program
// runs one command at a time, and the record lets tests see who wrote when.
#pragma once
#include "db/database.h"

#include <string>
#include <thread>
#include <vector>

namespace AcAp {
enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x14,
    kRead = 0x20,
    kXWrite = 0x40
};
}

class AcApDocument {
public:
    explicit AcApDocument(AcDbDatabase* database) : m_database(database) {}
    AcDbDatabase* database() const { return m_database; }
    const ACHAR* fileName() const { return m_fileName.c_str(); }
    void setFileName(const ACHAR* name) { m_fileName = name ? name : L""; }
    AcAp::DocLockMode myLockMode() const;
    bool isQuiescent() const { return true; }

private:
    AcDbDatabase* m_database;
    std::wstring m_fileName;
};

class AcApDocManager {
public:
    // The document of the working database.
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const { return curDocument(); }
    // The document that shows the database, or null for a side database.
    AcApDocument* document(const AcDbDatabase* database) const;
    int documentCount() const;
    Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const ACHAR* globalCmdName = nullptr, const ACHAR* localCmdName = nullptr,
                                   bool prompt = true);
    Acad::ErrorStatus unlockDocument(AcApDocument* doc);
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

class AcAxDocLock {
public:
    enum DocLockType { kNormal = 0, kCurDocSwitch = 1 };
    // Locks the working database's document.
    AcAxDocLock();
    AcAxDocLock(const AcDbObjectId& objectId, DocLockType type = kNormal);
    AcAxDocLock(AcDbDatabase* database, DocLockType type = kNormal);
    AcAxDocLock(const AcAxDocLock&) = delete;
    AcAxDocLock& operator=(const AcAxDocLock&) = delete;
    ~AcAxDocLock();
    Acad::ErrorStatus lockStatus() const { return m_status; }
    AcApDocument* document() const { return m_document; }

private:
    void lock(AcDbDatabase* database);
    AcApDocument* m_document = nullptr;
    Acad::ErrorStatus m_status = Acad::eNoDocument;
};

namespace cadhost {
namespace db {

// Host and test side: the record of document locks.
struct DocLockEvent {
    std::thread::id thread;
    AcDbDatabase* database = nullptr;
    bool acquired = false;  // false: released
    Acad::ErrorStatus status = Acad::eOk;
};
std::vector<DocLockEvent> DocLockEvents();
void ClearDocLockEvents();
// Locks held now on the document of the database (0 when none).
int DocLockDepth(AcDbDatabase* database);
// Forgets the document of a database the host is about to destroy.
void ForgetDocument(AcDbDatabase* database);

}  // namespace db
}  // namespace cadhost
