/*
 * Keeps the world's MeshRendererList in step with the component's active state.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/MeshRendererList.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    // The index is already -1 after onDeactivate; otherwise the list would keep a dangling
    // pointer.
    if (m_listIndex >= 0) world().perWorld<MeshRendererList>().remove(*this);
}

void MeshRenderer::onActivate() { world().perWorld<MeshRendererList>().add(*this); }

void MeshRenderer::onDeactivate() { world().perWorld<MeshRendererList>().remove(*this); }

} // namespace engine
