/*
 * Turns the finished loops into entities of the drawing, in two phases. First the entities of each
 * unmarked loop are made in memory, dressed while they still lie in the XY plane, carried into
 * g_WorkPlane and queued, either loose or as one group for the loop; a throw in this phase deletes
 * everything queued. Only then are they put on the output layer and appended to the owner block,
 * where the ids of a group are tied together. g_WorkPlane must therefore hold the job's plane
 * before the run starts.
 */
#include <cstdint>
#include <ctime>
#include <deque>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include "acadstrc.h"
#include "acdocman.h"
#include "dbapserv.h"
#include "dbcolor.h"
#include "dbhatch.h"
#include "dbid.h"
#include "dbmain.h"
#include "dbpl.h"
#include "imgent.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"
#include "job/output/AnonymousGroup.h"
#include "job/DatabaseUtils.h"
#include "job/DivData.h"
#include "job/output/Layers.h"
#include "job/output/LoopEntities.h"
#include "job/plane/PlaneTransform.h"

namespace {

// Seeded once, when the object is made, so one object has to serve the whole run. Seeding again
// for each loop would give the same colour to all loops handled within one second.
class CColorSource {
public:
    CColorSource() : m_Generator(static_cast<uint32_t>(std::time(nullptr))), m_Channel(0, 255) {}

    // One colour for all entities of a loop.
    AcCmColor LoopColor(const CSettingsData& settings)
    {
        AcCmColor color;
        switch (settings.m_color_mode) {
        case 0:
            // Without a working database the colour stays as constructed, just as it does for a
            // mode not listed here.
            if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase())
                color = db->cecolor();
            break;
        case 1: {
            // Red sits in the lowest byte, then green, then blue: 0xFF8040 gives red 64, green
            // 128, blue 255. Bits above the low 24 are ignored.
            const uint32_t rgb = settings.m_favorite_color_value;
            color.setRGB(static_cast<Adesk::UInt8>(rgb & 0xFF), static_cast<Adesk::UInt8>((rgb >> 8) & 0xFF),
                         static_cast<Adesk::UInt8>((rgb >> 16) & 0xFF));
            break;
        }
        case 2: {
            const Adesk::UInt8 red = static_cast<Adesk::UInt8>(m_Channel(m_Generator));
            const Adesk::UInt8 green = static_cast<Adesk::UInt8>(m_Channel(m_Generator));
            const Adesk::UInt8 blue = static_cast<Adesk::UInt8>(m_Channel(m_Generator));
            color.setRGB(red, green, blue);
            break;
        }
        default:
            break;
        }
        return color;
    }

private:
    boost::random::mt19937 m_Generator;
    boost::random::uniform_int_distribution<int> m_Channel;
};

// Only for entities that no block has taken yet. The list is left empty, so a second call on it
// does nothing.
void DeleteEntities(LoopEntityList& entities)
{
    for (AcDbEntity* entity : entities)
        delete entity;
    entities.clear();
}

// Wipeouts go first, so that each is drawn beneath its polyline.
void MoveWipeoutsToFront(LoopEntityList& entities)
{
    LoopEntityList wipeouts;
    for (LoopEntityList::iterator it = entities.begin(); it != entities.end();) {
        // The iterator steps on before the splice, because the spliced node goes on living in the
        // other list and the walk would follow it there.
        const LoopEntityList::iterator here = it++;
        // Both kinds keep their own order: polyline, wipeout A, hatch, wipeout B becomes A, B,
        // polyline, hatch.
        if ((*here)->isA() == AcDbWipeout::desc())
            wipeouts.splice(wipeouts.end(), entities, here);
    }
    entities.splice(entities.begin(), wipeouts);
}

// Has to run before the entity leaves the XY plane: setting the normal to Z after the transform
// would tip a polyline out of the work plane again.
void Dress(AcDbEntity& entity, const AcCmColor& color, const CSettingsData& settings)
{
    if (AcDbPolyline* polyline = AcDbPolyline::cast(&entity)) {
        polyline->setNormal(AcGeVector3d::kZAxis);
        polyline->setColor(color, true);
        polyline->setConstantWidth(settings.m_polyline_width);
    } else if (AcDbHatch::cast(&entity) || AcDbWipeout::cast(&entity)) {
        entity.setColor(color, true);
    }
}

// Done while the entities are still only in memory, so none has to be opened by its id.
void PutOnLayer(const LoopEntityList& entities, const AcDbObjectId& layer)
{
    for (AcDbEntity* entity : entities)
        if (AcDbPolyline::cast(entity) || AcDbHatch::cast(entity) || AcDbWipeout::cast(entity))
            entity->setLayer(layer, true, false);
}

// The new id; an entity the block refuses is deleted.
AcDbObjectId AppendOrDelete(const AcDbObjectId& block, AcDbEntity* entity)
{
    // A null id means that the entity still belongs to the caller. After any other id it must not
    // be deleted here.
    const AcDbObjectId id = AppendEntityToBlock(block, entity);
    if (id.isNull())
        delete entity;
    return id;
}

}  // namespace

// RESULT_FAIL is returned only for an empty loop list. When every loop is marked, nothing is
// written and the result is RESULT_OK.
int CDivData::WriteResults()
{
    if (m_Loops.empty())
        return RESULT_FAIL;
    const CSettingsData defaults;
    const CSettingsData& settings = g_pSettings ? *g_pSettings : defaults;
    CColorSource colors;
    LoopEntityList loose;
    std::deque<LoopEntityList> groups;
    LoopEntityList entities;
    try {
        // Smallest first: the list is ordered largest first.
        while (!m_Loops.empty()) {
            const CKlvClosedLoop& loop = m_Loops.back();
            // A marked loop gives no entities but is still taken off the list below.
            if (!loop.IsMarked()) {
                CreateLoopEntities(loop, OutputKindFromSettings(), entities);
                MoveWipeoutsToFront(entities);
                const AcCmColor color = colors.LoopColor(settings);
                for (AcDbEntity* entity : entities) {
                    Dress(*entity, color, settings);
                    TransformEntityFromXYPlane(entity);
                }
                // A group needs at least two entities and both settings. A loop that gave a single
                // polyline goes to the loose list whatever the settings say.
                if (entities.size() >= 2 && settings.m_generate_wipeout >= 1 && settings.m_combine_wipeout >= 1) {
                    groups.emplace_back();
                    // The swap hands over the pointers and leaves the working list empty, as the
                    // splice in the other branch does. The next loop relies on that, or it would
                    // inherit these entities.
                    groups.back().swap(entities);
                } else {
                    loose.splice(loose.end(), entities);
                }
            }
            // Popped only once its entities are queued, since the loop is a reference to this last
            // element and a throw before this point must leave it in the list.
            m_Loops.pop_back();
        }
    } catch (...) {
        // A cancel: nothing of the run enters the drawing, and the loops not
        // yet written stay for the job's destructor. Anything else is the
        // stage's to report, with nothing made left behind either.
        DeleteEntities(entities);
        DeleteEntities(loose);
        for (LoopEntityList& group : groups)
            DeleteEntities(group);
        // Throwing again lets the type be tested: an int ends here with RESULT_OK, while any other
        // type passes this handler and leaves the function.
        try {
            throw;
        } catch (int) {
            return RESULT_OK;
        }
    }

    if (loose.empty() && groups.empty())
        return RESULT_OK;
    ChooseOutputLayer(*this);
    PutOnLayer(loose, m_LayerId);
    for (const LoopEntityList& group : groups)
        PutOnLayer(group, m_LayerId);
    for (AcDbEntity* entity : loose)
        AppendOrDelete(m_OwnerBlockId, entity);
    // By now each pointer has gone to the block or been deleted, so the list is emptied without
    // deleting.
    loose.clear();
    // The largest loop's group first.
    while (!groups.empty()) {
        ObjectIdVector ids;
        for (AcDbEntity* entity : groups.back()) {
            const AcDbObjectId id = AppendOrDelete(m_OwnerBlockId, entity);
            if (!id.isNull())
                ids.push_back(id);
        }
        groups.pop_back();
        // Entities that the block refused are missing from the ids, and a loop with none left gets
        // no group.
        if (ids.empty())
            continue;
        // The group dictionary is written from the stage thread like the block.
        AcAxDocLock lock(acdbHostApplicationServices()->workingDatabase(), AcAxDocLock::kNormal);
        // Without the lock the entities stay in the drawing, just not grouped. The lock lasts for
        // one pass of the loop.
        if (lock.lockStatus() == Acad::eOk)
            CreateAnonymousGroup(ids);
    }
    return RESULT_OK;
}
