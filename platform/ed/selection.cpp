#include "ed/selection.h"

#include "base/hostio.h"
#include "db/acdb.h"
#include "db/dbhitgeom.h"
#include "ed/editor.h"
#include "ed/keywords.h"
#include "ed/selectionhost.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace {

// Set names live in a range of their own so that an entity name is never
// taken for a set.
constexpr int64_t kSetBase = int64_t(1) << 48;

// Function-local statics, here and below, are built on first use, so a call made during another
// file's static initialisation still finds them ready.
std::mutex& SetMutex()
{
    static std::mutex m;
    return m;
}

std::map<int64_t, std::vector<AcDbObjectId>>& Sets()
{
    static std::map<int64_t, std::vector<AcDbObjectId>> sets;
    return sets;
}

// Only counts up, so the number of a freed set is not handed out again. Call it with SetMutex
// held.
int64_t& NextSet()
{
    static int64_t next = kSetBase + 1;
    return next;
}

std::vector<AcDbObjectId>& PickfirstIds()
{
    static std::vector<AcDbObjectId> ids;
    return ids;
}

AcEdSSGetKwordCallback& KeywordCallback()
{
    static AcEdSSGetKwordCallback callback = nullptr;
    return callback;
}

void NewSet(const std::vector<AcDbObjectId>& ids, ads_name ss)
{
    std::lock_guard<std::mutex> lock(SetMutex());
    const int64_t key = NextSet()++;
    Sets()[key] = ids;
    ss[0] = key;
    ss[1] = 0;
}

// Runs f on the set's ids under the lock; false when ss names no set.
template <class F>
bool WithSet(const ads_name ss, F f)
{
    if (!ss)
        return false;
    std::lock_guard<std::mutex> lock(SetMutex());
    auto it = Sets().find(ss[0]);
    if (it == Sets().end())
        return false;
    f(it->second);
    return true;
}

AcDbDatabase* Drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// What ALL, W, C and L may pick: visible entities of the current space on
// layers that are on and thawed.
bool IsSelectable(const AcDbEntity* e)
{
    if (!e || e->isErased() || e->visibility() != AcDb::kVisible)
        return false;
    if (e->blockId() != Drawing()->currentSpaceId())
        return false;
    AcDbObjectPointer<AcDbLayerTableRecord> layer(e->layerId(), AcDb::kForRead);
    return layer.openStatus() == Acad::eOk && !layer->isOff() && !layer->isFrozen();
}

// The entities of the current space that pass the test, in drawing order.
template <class Pred>
std::vector<AcDbObjectId> CollectCurrentSpace(Pred pred)
{
    std::vector<AcDbObjectId> out;
    AcDbObjectPointer<AcDbBlockTableRecord> space(Drawing()->currentSpaceId(), AcDb::kForRead);
    if (space.openStatus() != Acad::eOk)
        return out;
    for (const AcDbObjectId& id : space->entityIds()) {
        AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForRead);
        // IsSelectable goes first, so pred sees only visible entities of this space and no
        // geometry test is spent on the others.
        if (e.openStatus() == Acad::eOk && IsSelectable(e) && pred(e.object()))
            out.push_back(id);
    }
    return out;
}

std::vector<AcDbObjectId> LastEntity()
{
    std::vector<AcDbObjectId> all = CollectCurrentSpace([](const AcDbEntity*) { return true; });
    // Entities come in drawing order, so the last one that may be picked is kept. Later ones that
    // are hidden or on a frozen layer do not count, and an empty list stays empty.
    if (all.size() > 1)
        all.erase(all.begin(), all.end() - 1);
    return all;
}

bool ParsePoint(const std::wstring& text, AcGePoint2d& p)
{
    std::wstring t = text;
    // Turns "3,4.5" into "3 4.5", so commas and blanks both separate. A text with fewer than two
    // numbers fails and leaves p as it was.
    std::replace(t.begin(), t.end(), L',', L' ');
    std::wistringstream in(t);
    double x = 0, y = 0;
    if (!(in >> x >> y))
        return false;
    double z;
    in >> z;  // an optional z is read and ignored
    p.set(x, y);
    return true;
}

bool IsHexToken(const std::wstring& t)
{
    return !t.empty() && std::all_of(t.begin(), t.end(), [](wchar_t c) { return std::iswxdigit(c) != 0; });
}

std::vector<std::wstring> Tokens(const std::wstring& line)
{
    std::wistringstream in(line);
    std::vector<std::wstring> out;
    std::wstring t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// kInvalid is the start value, so a return before kind is set reports a bad answer. kObjects with
// no ids is still a valid answer: it means nothing was found.
struct Answer {
    enum Kind { kObjects, kInvalid, kAddMode, kRemoveMode } kind = kInvalid;
    std::vector<AcDbObjectId> ids;
};

// One typed answer that selects objects: ALL, W/C with two corners (on the
// same line or on the next two lines), L, or handles.
Answer ParseObjects(const std::wstring& line, bool interactive)
{
    Answer a;
    std::vector<std::wstring> tok = Tokens(line);
    if (tok.empty())
        return a;
    // The order of the tests below matters because some command words are also hexadecimal: at the
    // interactive prompt A and ADD switch the mode, but with interactive false they reach the end
    // and are read as handles.
    const std::wstring head = cadhost::ToUpperText(tok[0]);
    if (head == L"ALL" && tok.size() == 1) {
        a.kind = Answer::kObjects;
        a.ids = CollectCurrentSpace([](const AcDbEntity*) { return true; });
        return a;
    }
    // C is a hex digit too. With three words or one it asks for corners, while "C 1F" has two
    // words and falls through to be read as two handles.
    if ((head == L"W" || head == L"C") && (tok.size() == 3 || tok.size() == 1)) {
        std::wstring c1 = tok.size() == 3 ? tok[1] : L"", c2 = tok.size() == 3 ? tok[2] : L"";
        if (tok.size() == 1) {
            if (!interactive)
                return a;
            cadhost::TranscriptWrite(L"Specify first corner: ");
            if (!cadhost::PopInput(c1))
                return a;
            cadhost::TranscriptWrite(c1 + L"\nSpecify opposite corner: ");
            if (!cadhost::PopInput(c2))
                return a;
            cadhost::TranscriptWrite(c2 + L"\n");
        }
        AcGePoint2d p1, p2;
        if (!ParsePoint(c1, p1) || !ParsePoint(c2, p2))
            return a;
        // The corners may come in either order: (5,1) and (2,4) give lo (2,1) and hi (5,4).
        const AcGePoint2d lo(std::min(p1.x, p2.x), std::min(p1.y, p2.y));
        const AcGePoint2d hi(std::max(p1.x, p2.x), std::max(p1.y, p2.y));
        const bool window = head == L"W";
        a.kind = Answer::kObjects;
        a.ids = CollectCurrentSpace([&](const AcDbEntity* e) {
            return window ? cadhost::db::EntityInWindow(e, lo, hi) : cadhost::db::EntityTouchesBox(e, lo, hi);
        });
        return a;
    }
    if (head == L"L" && tok.size() == 1) {
        a.kind = Answer::kObjects;
        a.ids = LastEntity();
        return a;
    }
    if (interactive && tok.size() == 1 && (head == L"R" || head == L"REMOVE")) {
        a.kind = Answer::kRemoveMode;
        return a;
    }
    if (interactive && tok.size() == 1 && (head == L"A" || head == L"ADD")) {
        a.kind = Answer::kAddMode;
        return a;
    }
    // All words are checked before any is looked up, so one bad word rejects the whole answer.
    for (const std::wstring& t : tok)
        if (!IsHexToken(t))
            return a;
    a.kind = Answer::kObjects;
    for (const std::wstring& t : tok) {
        AcDbObjectId id;
        // A handle that names nothing is skipped, not refused, so the answer can end as "0 found".
        // Layer and visibility are not tested for handles, unlike for ALL.
        if (Drawing()->getAcDbObjectId(id, false, AcDbHandle(t.c_str())) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForRead);
        if (e.openStatus() == Acad::eOk && e->blockId() == Drawing()->currentSpaceId())
            a.ids.push_back(id);
    }
    return a;
}

std::wstring WithSpace(const std::wstring& prompt)
{
    if (prompt.empty() || prompt.back() == L' ')
        return prompt;
    return prompt + L" ";
}

// The interactive prompt: answers until Enter, ESC or the end of the script.
int RunPrompt(const std::wstring& selectPrompt, const std::wstring& removePrompt, const std::wstring& keywords,
              ads_name ss)
{
    const cadhost::KeywordList kw = cadhost::KeywordList::Parse(keywords);
    std::vector<AcDbObjectId> chosen;
    std::set<AcDbObjectId> members;
    bool removing = false;
    for (;;) {
        const std::wstring prompt = removing ? (removePrompt.empty() ? L"Remove objects: " : removePrompt)
                                             : (selectPrompt.empty() ? L"Select objects: " : selectPrompt);
        cadhost::TranscriptPrompt(WithSpace(prompt));
        std::wstring line;
        // Escape and the end of the input both drop what was chosen so far; no set is made and ss
        // keeps the zeros acedSSGet put there.
        if (!cadhost::PopInput(line) || cadhost::IsEscapeLine(line)) {
            cadhost::TranscriptWrite(L"*Cancel*\n");
            return RTCAN;
        }
        cadhost::TranscriptWrite(line + L"\n");
        std::wstring trimmed = line;
        // For a line of blanks find_first_not_of gives npos, so this erase clears the text;
        // find_last_not_of then gives npos too, and npos + 1 is 0, which leaves nothing to erase.
        // Such a line ends the prompt just as a bare Enter does.
        trimmed.erase(0, trimmed.find_first_not_of(L" \t"));
        trimmed.erase(trimmed.find_last_not_of(L" \t") + 1);
        if (trimmed.empty())
            break;
        if (!kw.empty()) {
            // Keywords come before objects, so one that matches W or a handle takes the answer
            // away from ParseObjects. The callback gets the global name whichever form was typed.
            const std::wstring global = kw.Match(trimmed);
            if (!global.empty()) {
                if (AcEdSSGetKwordCallback cb = KeywordCallback())
                    cb(global.c_str());
                else
                    cadhost::TranscriptWrite(L"*Invalid selection*\n");
                continue;
            }
        }
        Answer a = ParseObjects(trimmed, true);
        if (a.kind == Answer::kRemoveMode || a.kind == Answer::kAddMode) {
            removing = a.kind == Answer::kRemoveMode;
            continue;
        }
        if (a.kind == Answer::kInvalid) {
            cadhost::TranscriptWrite(L"*Invalid selection*\n");
            continue;
        }
        const size_t before = chosen.size();
        int changed = 0, duplicates = 0;
        // The member set keeps a selection of every object of a large drawing linear.
        if (removing) {
            std::set<AcDbObjectId> gone;
            // The set's erase returns how many it removed, so gone holds only objects that were
            // selected, and an id typed twice is counted once.
            for (const AcDbObjectId& id : a.ids)
                if (members.erase(id))
                    gone.insert(id);
            changed = static_cast<int>(gone.size());
            chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                        [&](const AcDbObjectId& id) { return gone.count(id) != 0; }),
                         chosen.end());
        } else {
            for (const AcDbObjectId& id : a.ids) {
                // The insert fails for an object already selected, so chosen keeps each object
                // once, in the order of picking.
                if (members.insert(id).second) {
                    chosen.push_back(id);
                    ++changed;
                } else {
                    ++duplicates;
                }
            }
        }
        // With 3 objects chosen, an answer of 4 that repeats one of them gives "4 found (1
        // duplicate), 6 total"; removing 2 of those 6 then gives "2 found, 2 removed, 4 total".
        std::wstring report = std::to_wstring(a.ids.size()) + (removing ? L" found, " + std::to_wstring(changed) + L" removed" : L" found");
        if (duplicates)
            report += L" (" + std::to_wstring(duplicates) + L" duplicate)";
        if (before > 0 || removing)
            report += L", " + std::to_wstring(chosen.size()) + L" total";
        cadhost::TranscriptWrite(report + L"\n");
    }
    if (chosen.empty())
        return RTERROR;
    NewSet(chosen, ss);
    return RTNORM;
}

// Copies the list under the lock and filters the copy outside it. The stored list is not pruned,
// so an object that is erased and later restored counts again.
std::vector<AcDbObjectId> LivePickfirst()
{
    std::vector<AcDbObjectId> ids;
    {
        std::lock_guard<std::mutex> lock(SetMutex());
        ids = PickfirstIds();
    }
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](const AcDbObjectId& id) { return !id.isValid() || id.isErased(); }),
              ids.end());
    return ids;
}

}  // namespace

int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const struct resbuf*, ads_name ss)
{
    if (!ss)
        return RTERROR;
    // Zeroed first, so a failure after this leaves a name that matches no set.
    ss[0] = ss[1] = 0;
    std::wstring m = mode ? cadhost::ToUpperText(mode) : L"";
    if (!m.empty() && m[0] == L'_')
        m.erase(0, 1);
    std::vector<AcDbObjectId> ids;
    if (m == L"I") {
        ids = LivePickfirst();
    } else if (m == L"X") {
        // X takes whatever is not erased in the current space, including objects on layers that
        // are off or frozen, which ALL leaves out.
        AcDbObjectPointer<AcDbBlockTableRecord> space(Drawing()->currentSpaceId(), AcDb::kForRead);
        if (space.openStatus() == Acad::eOk)
            for (const AcDbObjectId& id : space->entityIds())
                if (!id.isErased())
                    ids.push_back(id);
    } else if (m == L"L") {
        ids = LastEntity();
    } else if ((m == L"W" || m == L"C") && pt1 && pt2) {
        const double* a = static_cast<const double*>(pt1);
        const double* b = static_cast<const double*>(pt2);
        // The corners go through ParseObjects as text: (0,0) and (10,5.5) become "W 0,0 10,5.5".
        // 17 significant digits are enough for a double to come back unchanged.
        std::wostringstream line;
        line.precision(17);
        line << m << L" " << a[0] << L"," << a[1] << L" " << b[0] << L"," << b[1];
        ids = ParseObjects(line.str(), false).ids;
    } else if (m.empty() || m[0] == L':') {
        std::wstring selectPrompt, removePrompt, keywords;
        // With ":$" pt1 is an array of two prompts, for adding and for removing, either of which
        // may be null; with ":K" pt2 is the keyword list. A mode of ":$:K" uses both.
        if (m.find(L":$") != std::wstring::npos && pt1) {
            const ACHAR* const* prompts = static_cast<const ACHAR* const*>(pt1);
            selectPrompt = prompts[0] ? prompts[0] : L"";
            removePrompt = prompts[1] ? prompts[1] : L"";
        }
        if (m.find(L":K") != std::wstring::npos && pt2)
            keywords = static_cast<const ACHAR*>(pt2);
        return RunPrompt(selectPrompt, removePrompt, keywords, ss);
    } else {
        return RTERROR;
    }
    if (ids.empty())
        return RTERROR;
    NewSet(ids, ss);
    return RTNORM;
}

int acedSSFree(const ads_name ss)
{
    if (!ss)
        return RTERROR;
    std::lock_guard<std::mutex> lock(SetMutex());
    return Sets().erase(ss[0]) ? RTNORM : RTERROR;
}

int acedSSLength(const ads_name ss, Adesk::Int32* length)
{
    size_t n = 0;
    if (!WithSet(ss, [&](std::vector<AcDbObjectId>& ids) { n = ids.size(); }))
        return RTERROR;
    if (length)
        *length = static_cast<Adesk::Int32>(n);
    return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 index, ads_name entity)
{
    AcDbObjectId id;
    bool found = false;
    WithSet(ss, [&](std::vector<AcDbObjectId>& ids) {
        if (index >= 0 && static_cast<size_t>(index) < ids.size()) {
            id = ids[static_cast<size_t>(index)];
            found = true;
        }
    });
    if (!found || !entity)
        return RTERROR;
    entity[0] = id.asOldId();
    entity[1] = 0;
    return RTNORM;
}

// With no set given a new one is made, empty if entity is null too. A given set is changed in
// place and result gets the same name; an object already in it is not added twice, and the call
// still succeeds.
int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result)
{
    if (!result)
        return RTERROR;
    AcDbObjectId id;
    if (entity && acdbGetObjectId(id, entity) != Acad::eOk)
        return RTERROR;
    if (!ss) {
        std::vector<AcDbObjectId> ids;
        if (entity)
            ids.push_back(id);
        NewSet(ids, result);
        return RTNORM;
    }
    const bool ok = WithSet(ss, [&](std::vector<AcDbObjectId>& ids) {
        if (entity && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    });
    if (!ok)
        return RTERROR;
    result[0] = ss[0];
    result[1] = ss[1];
    return RTNORM;
}

int acedSSDel(const ads_name entity, const ads_name ss)
{
    AcDbObjectId id;
    if (!entity || acdbGetObjectId(id, entity) != Acad::eOk)
        return RTERROR;
    bool removed = false;
    WithSet(ss, [&](std::vector<AcDbObjectId>& ids) {
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it != ids.end()) {
            ids.erase(it);
            removed = true;
        }
    });
    return removed ? RTNORM : RTERROR;
}

int acedSSMemb(const ads_name entity, const ads_name ss)
{
    AcDbObjectId id;
    if (!entity || acdbGetObjectId(id, entity) != Acad::eOk)
        return RTERROR;
    bool member = false;
    WithSet(ss, [&](std::vector<AcDbObjectId>& ids) { member = std::find(ids.begin(), ids.end(), id) != ids.end(); });
    return member ? RTNORM : RTERROR;
}

int acedSSSetFirst(const ads_name pickfirst, const ads_name)
{
    if (!pickfirst) {
        cadhost::ClearPickfirst();
        return RTNORM;
    }
    std::vector<AcDbObjectId> ids;
    // Copied out first, because SetPickfirst takes the same mutex that WithSet holds.
    if (!WithSet(pickfirst, [&](std::vector<AcDbObjectId>& s) { ids = s; }))
        return RTERROR;
    cadhost::SetPickfirst(ids);
    return RTNORM;
}

int acedSSGetFirst(struct resbuf** grips, struct resbuf** pickfirst)
{
    if (grips)
        *grips = nullptr;
    if (pickfirst) {
        *pickfirst = nullptr;
        std::vector<AcDbObjectId> ids = LivePickfirst();
        if (!ids.empty()) {
            resbuf* rb = acutNewRb(RTPICKS);
            ads_name ss;
            // Each call that finds live objects makes a new set, which takes up a place in Sets
            // until it is freed.
            NewSet(ids, ss);
            rb->resval.rlname[0] = ss[0];
            rb->resval.rlname[1] = ss[1];
            *pickfirst = rb;
        }
    }
    return RTNORM;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name)
{
    id.setNull();
    // Set numbers start above kSetBase, so a set passed as an entity is turned down here.
    if (!name || name[0] <= 0 || name[0] >= kSetBase)
        return Acad::eInvalidAdsName;
    id.setFromOldId(name[0]);
    return id.isValid() ? Acad::eOk : Acad::eInvalidAdsName;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id)
{
    name[0] = name[1] = 0;
    if (id.isNull())
        return Acad::eNullObjectId;
    name[0] = id.asOldId();
    return Acad::eOk;
}

int acedSSSetKwordCallbackPtr(struct resbuf* (*callback)(const ACHAR*))
{
    KeywordCallback() = callback;
    return RTNORM;
}

int acedSSGetKwordCallbackPtr(struct resbuf* (**callback)(const ACHAR*))
{
    if (!callback)
        return RTERROR;
    *callback = KeywordCallback();
    return RTNORM;
}

namespace cadhost {

int SelectPickfirst(const std::wstring& answer)
{
    Answer a = ParseObjects(answer, false);
    // An answer that cannot be read clears the pickfirst selection instead of keeping the old one;
    // the count returned covers live objects only.
    SetPickfirst(a.kind == Answer::kObjects ? a.ids : std::vector<AcDbObjectId>());
    return static_cast<int>(Pickfirst().size());
}

void SetPickfirst(const std::vector<AcDbObjectId>& ids)
{
    std::lock_guard<std::mutex> lock(SetMutex());
    PickfirstIds() = ids;
}

void ClearPickfirst() { SetPickfirst({}); }

std::vector<AcDbObjectId> Pickfirst() { return LivePickfirst(); }

int OpenSelectionSetCount()
{
    std::lock_guard<std::mutex> lock(SetMutex());
    return static_cast<int>(Sets().size());
}

// The counter is left alone, so set names handed out before stay unknown and do not come to mean a
// later set.
void FreeAllSelectionSets()
{
    std::lock_guard<std::mutex> lock(SetMutex());
    Sets().clear();
}

std::vector<AcDbObjectId> SelectionSetIds(const ads_name ss)
{
    std::vector<AcDbObjectId> out;
    WithSet(ss, [&](std::vector<AcDbObjectId>& ids) { out = ids; });
    return out;
}

}  // namespace cadhost
