/*
 * Keeps one table from database to document, lock depth and lock mode, plus a list of lock events,
 * all guarded by a single mutex. AcAxDocLock works through the manager: it finds the document,
 * locks it, and unlocks it again in its destructor. Locking raises a counter and adds an event.
 * The mutex is not recursive, so code that holds it must not call a function here that takes it
 * again.
 */
#include "db/doclock.h"

#include "db/dbfailure.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// The mode is that of the latest successful lock and stays after the release, so it means
// something only while depth is above 0.
struct DocState {
    std::unique_ptr<AcApDocument> document;
    int depth = 0;
    AcAp::DocLockMode mode = AcAp::kNotLocked;
};

std::mutex& DocMutex()
{
    static std::mutex m;
    return m;
}

std::map<const AcDbDatabase*, DocState>& Docs()
{
    static std::map<const AcDbDatabase*, DocState> docs;
    return docs;
}

std::vector<cadhost::db::DocLockEvent>& Events()
{
    static std::vector<cadhost::db::DocLockEvent> events;
    return events;
}

// The working database always has a document; other databases only after the
// host made one for them.
DocState* StateOf(const AcDbDatabase* database)
{
    if (!database)
        return nullptr;
    auto it = Docs().find(database);
    if (it != Docs().end())
        return &it->second;
    if (database != acdbHostApplicationServices()->workingDatabase())
        return nullptr;
    // Reached only for a working database that has no entry yet. This inserts into the shared map,
    // so the caller must hold DocMutex. Later inserts do not move map entries, so the returned
    // pointer holds until this entry is erased.
    DocState& s = Docs()[database];
    s.document.reset(new AcApDocument(const_cast<AcDbDatabase*>(database)));
    return &s;
}

void Record(AcDbDatabase* database, bool acquired, Acad::ErrorStatus status)
{
    Events().push_back(cadhost::db::DocLockEvent{std::this_thread::get_id(), database, acquired, status});
}

}  // namespace

AcAp::DocLockMode AcApDocument::myLockMode() const
{
    std::lock_guard<std::mutex> lock(DocMutex());
    DocState* s = StateOf(m_database);
    return s && s->depth > 0 ? s->mode : AcAp::kNotLocked;
}

AcApDocument* AcApDocManager::curDocument() const { return document(acdbHostApplicationServices()->workingDatabase()); }

AcApDocument* AcApDocManager::document(const AcDbDatabase* database) const
{
    std::lock_guard<std::mutex> lock(DocMutex());
    DocState* s = StateOf(database);
    return s ? s->document.get() : nullptr;
}

int AcApDocManager::documentCount() const
{
    // Creates the working database's entry if needed, so that it is counted. It has to run before
    // the lock below, because document() takes the same mutex.
    curDocument();
    std::lock_guard<std::mutex> lock(DocMutex());
    return static_cast<int>(Docs().size());
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const ACHAR*, const ACHAR*,
                                               bool)
{
    if (!doc)
        return Acad::eNoDocument;
    std::lock_guard<std::mutex> lock(DocMutex());
    if (cadhost::db::ShouldFail(cadhost::db::Failure::DocLock)) {
        // A refused attempt is recorded as acquired with an error status. The depth stays as it
        // was, so no unlock is due for it.
        Record(doc->database(), true, Acad::eLockViolation);
        return Acad::eLockViolation;
    }
    DocState* s = StateOf(doc->database());
    if (!s)
        return Acad::eNoDocument;
    ++s->depth;
    s->mode = mode;
    Record(doc->database(), true, Acad::eOk);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc)
{
    if (!doc)
        return Acad::eNoDocument;
    std::lock_guard<std::mutex> lock(DocMutex());
    DocState* s = StateOf(doc->database());
    // An unlock without a matching lock changes no depth and records no event.
    if (!s || s->depth == 0)
        return Acad::eNotApplicable;
    --s->depth;
    Record(doc->database(), false, Acad::eOk);
    return Acad::eOk;
}

AcApDocManager* acDocManagerPtr()
{
    static AcApDocManager manager;
    return &manager;
}

AcAxDocLock::AcAxDocLock() { lock(acdbHostApplicationServices()->workingDatabase()); }

AcAxDocLock::AcAxDocLock(const AcDbObjectId& objectId, DocLockType)
{
    AcDbDatabase* db = objectId.database();
    if (!db) {
        m_status = Acad::eNullObjectId;
        return;
    }
    lock(db);
}

AcAxDocLock::AcAxDocLock(AcDbDatabase* database, DocLockType) { lock(database); }

void AcAxDocLock::lock(AcDbDatabase* database)
{
    AcApDocument* doc = acDocManager->document(database);
    if (!doc) {
        m_status = Acad::eNoDocument;
        return;
    }
    m_status = acDocManager->lockDocument(doc, AcAp::kWrite);
    // Set only after a successful lock, so the destructor does not release a lock this object
    // failed to get.
    if (m_status == Acad::eOk)
        m_document = doc;
}

AcAxDocLock::~AcAxDocLock()
{
    if (m_document)
        acDocManager->unlockDocument(m_document);
}

namespace cadhost {
namespace db {

std::vector<DocLockEvent> DocLockEvents()
{
    std::lock_guard<std::mutex> lock(DocMutex());
    return Events();
}

void ClearDocLockEvents()
{
    std::lock_guard<std::mutex> lock(DocMutex());
    Events().clear();
}

int DocLockDepth(AcDbDatabase* database)
{
    std::lock_guard<std::mutex> lock(DocMutex());
    auto it = Docs().find(database);
    return it == Docs().end() ? 0 : it->second.depth;
}

// Destroys the document as well, so AcApDocument pointers handed out earlier are dead afterwards.
// If the entry stayed, a new database at the same address would find the old document and its lock
// depth.
void ForgetDocument(AcDbDatabase* database)
{
    std::lock_guard<std::mutex> lock(DocMutex());
    Docs().erase(database);
}

}  // namespace db
}  // namespace cadhost
