#pragma once
// Safe references to scene objects and their components: they read as null once the object is
// removed, and never dangle after its memory is gone.
#include <memory>

namespace engine {

class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* o);            // NOLINT: implicit, so designer fields take plain pointers
    ObjectRef(SceneObject& o) : ObjectRef(&o) {}
    SceneObject* get() const { auto p = m_anchor.lock(); return p ? *p : nullptr; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

private:
    std::weak_ptr<SceneObject*> m_anchor;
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
