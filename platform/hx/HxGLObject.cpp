/*
 * Ties a GL name to the manager's context generation: prepare makes a name whenever none is valid,
 * and release hands its deletion to the manager.
 */
#include "HxGLObject.h"

#include "HxGLFunctions.h"
#include "HxManager.h"

#include <QOpenGLFunctions_3_3_Core>

bool HxGLObject::isValid() const
{
    // A changed generation means the base context was replaced and the name is stale.
    return m_id != 0 && m_generation == HxManager::contextGeneration();
}

QOpenGLFunctions_3_3_Core* HxGLObject::prepare(Generate generate)
{
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    const std::uint64_t generation = HxManager::contextGeneration();
    if (!gl || generation == 0)
        return nullptr;
    if (!isValid())
    {
        unsigned id = 0;
        generate(*gl, &id);
        m_id = id;
        m_generation = id ? generation : 0;
    }
    return m_id ? gl : nullptr;
}

void HxGLObject::release(Delete destroy)
{
    if (m_id == 0)
        return;
    const unsigned id = m_id;
    // The delete call goes to the manager together with the name's generation instead of being
    // issued here.
    HxManager::freeObjects(m_generation, [id, destroy](QOpenGLFunctions_3_3_Core& gl) { destroy(gl, id); });
    m_id = 0;
    m_generation = 0;
}
