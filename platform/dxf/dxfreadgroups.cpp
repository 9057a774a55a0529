/*
 * Collects group records and the dictionary entries that name them, then turns them into groups of
 * the drawing in one later step. All records must have gone through take() before resolve() runs,
 * since a group's name may be read before or after the group. Handles are compared as text, which
 * works because they pass through HandleKey first.
 */
#include "dxf/dxfreadgroups.h"

#include "base/text.h"

#include <cctype>

namespace cadhost {
namespace dxf {

std::string HandleKey(const std::string& text)
{
    // " 001f" becomes "1F", and "0" becomes empty, which take() treats as a group without a
    // handle.
    std::string key;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (key.empty() && c == '0')
            continue;
        key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return key;
}

void GroupRecords::take(const Pairs& p)
{
    if (p.kind() == "DICTIONARY") {
        // Entries are "3 name" followed by "350 handle" (or 360 for owned ones).
        std::string name;
        // A name holds until the next code 3; a handle named twice keeps its first name.
        for (const auto& [code, value] : p.items) {
            if (code == 3)
                name = value;
            else if ((code == 350 || code == 360) && !name.empty())
                m_names.emplace(HandleKey(value), name);
        }
    } else if (p.kind() == "GROUP") {
        Group g;
        g.handle = HandleKey(p.text(5));
        size_t from = p.after("AcDbGroup");
        g.description = p.text(300);
        g.anonymous = p.integer(70, 0, from) != 0;
        g.selectable = p.integer(71, 1, from) != 0;
        for (size_t i = from; i < p.items.size(); ++i)
            if (p.items[i].first == 340)
                g.members.push_back(HandleKey(p.items[i].second));
        if (!g.handle.empty())
            m_groups.push_back(g);
    }
}

void GroupRecords::resolve(AcDbDatabase* db, const std::map<std::string, AcDbObjectId>& entities) const
{
    if (m_groups.empty())
        return;
    AcDbDictionary* dict = nullptr;
    if (db->getGroupDictionary(dict, AcDb::kForWrite) != Acad::eOk)
        return;
    for (const Group& g : m_groups) {
        auto named = m_names.find(g.handle);
        std::string name = named != m_names.end() ? named->second : std::string();
        const bool anonymous = g.anonymous || name.empty() || name[0] == '*';
        // An anonymous group takes a fresh name, so that it cannot take the
        // place of one the drawing makes later; a named one keeps its own.
        std::wstring key = anonymous ? L"$READ$" + FromUtf8(g.handle) : FromUtf8(name);
        // A group already under this name stays, and the file's one is skipped.
        if (dict->has(key.c_str()))
            continue;
        auto* group = new AcDbGroup(FromUtf8(g.description).c_str(), g.selectable);
        AcDbObjectId id;
        // Only a successful setAt hands the group to the dictionary; otherwise it is still owned
        // here.
        if (dict->setAt(key.c_str(), group, id) != Acad::eOk) {
            delete group;
            continue;
        }
        for (const std::string& member : g.members) {
            auto it = entities.find(member);
            if (it != entities.end())
                group->append(it->second);
        }
        if (anonymous)
            group->setAnonymous();
        group->close();
    }
    dict->close();
}

}  // namespace dxf
}  // namespace cadhost
