#pragma once
// Safe references to scene objects and their components: they read as null once the object is
// removed, and never dangle after its memory is gone. A reference shares its object's anchor, a
// cell that holds the object's address until the object is removed or destroyed and null from
// then on; the cell lives as long as a reference holds it. Reading one is a plain load, with no
// atomic count taken and let go: every component reads its references every frame.
#include <memory>

namespace engine {

class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* o);            // NOLINT: implicit, so designer fields take plain pointers
    ObjectRef(SceneObject& o) : ObjectRef(&o) {}
    SceneObject* get() const { return m_anchor ? *m_anchor : nullptr; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

private:
    std::shared_ptr<SceneObject* const> m_anchor;
};

// A component on a scene object, valid while its object lives.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c);                            // NOLINT: implicit
    T* get() const { return m_object.get() ? m_component : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    ObjectRef m_object;
    T* m_component = nullptr;
};

} // namespace engine
