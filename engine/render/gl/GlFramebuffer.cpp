/*
 * Keeps one offscreen target, a framebuffer with a colour and a depth renderbuffer, and reads
 * drawn pixels back into memory. bind() reuses the target while the requested size stays the same;
 * otherwise it drops the old objects, builds new ones and records the size only once the driver
 * accepts them. readPixels() does not use the class: it reads whatever framebuffer is bound for
 * reading, so the caller binds and draws first.
 */
#include "engine/render/gl/GlFramebuffer.h"

#include <algorithm>
#include <cstddef>

namespace engine {

GlFramebuffer::~GlFramebuffer() { release(); }

void GlFramebuffer::release() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colour) glDeleteRenderbuffers(1, &m_colour);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    // With names and size zeroed, a second release() deletes nothing and the next bind() has to
    // build again.
    abandon();
}

void GlFramebuffer::abandon() {
    m_framebuffer = m_colour = m_depth = 0;
    m_size = {0, 0};
}

bool GlFramebuffer::bind(glm::ivec2 size) {
    if (m_framebuffer && size == m_size) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        return true;
    }
    release();
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    // On refusal the default framebuffer is left bound and no names are kept, so a later bind()
    // tries afresh even at the same size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    m_size = size;
    return true;
}

std::shared_ptr<Image> readPixels(glm::ivec2 size) {
    auto image = std::make_shared<Image>(size.x, size.y);
    if (image->rgba.empty()) return image;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
    // GL's rows run bottom to top; images run top to bottom.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // Each row is swapped with its mirror up to the middle: of 5 rows, 0 swaps with 4 and 1 with
    // 3, and row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        auto top = image->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto bottom = image->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(size.y - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    return image;
}

} // namespace engine
