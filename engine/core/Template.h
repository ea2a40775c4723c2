#pragma once
// A template object: a factory that builds a fresh object tree and returns its root. Cloning
// runs the factory, so references inside the clone point into the clone.
#include <functional>
#include <utility>

namespace engine {

class SceneObject;
class World;

class Template {
public:
    using Factory = std::function<SceneObject&(World&)>;
    Template() = default;
    explicit Template(Factory f) : m_factory(std::move(f)) {}
    explicit operator bool() const { return static_cast<bool>(m_factory); }
    // Prefer World::clone, which also places the root and runs the lifecycle after the build.
    SceneObject& build(World& w) const { return m_factory(w); }

private:
    Factory m_factory;
};

} // namespace engine
