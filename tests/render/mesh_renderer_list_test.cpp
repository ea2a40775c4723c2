// The world's list of live mesh renderers: a renderer is on it exactly while active and enabled,
// in the order it became so, and a destroyed one never lingers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshRendererList.h"

namespace engine {
namespace {

TEST(MeshRendererList, HoldsTheLiveRenderersInTheOrderTheyWentLive) {
    World w;
    auto mesh = std::make_shared<Mesh>(makeBox(glm::vec3(1.0f)));
    auto& a = w.createObject("a").addComponent<MeshRenderer>(mesh);
    auto& parent = w.createObject("parent");
    auto& b = w.createObject("b", &parent).addComponent<MeshRenderer>(mesh);
    auto& c = w.createObject("c").addComponent<MeshRenderer>(mesh);
    auto list = [&w] { return w.perWorld<MeshRendererList>().renderers(); };
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&a, &b, &c}));

    b.setEnabled(false);                 // disabled
    parent.setActive(false);             // and its object's parent deactivated
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&a, &c}));
    b.setEnabled(true);
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&a, &c}));
    parent.setActive(true);              // live again: it joins at the end
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&a, &c, &b}));

    w.remove(a.object());                // removed: off the list at once, freed later
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&c, &b}));
    w.runFrame(0.02f);
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&c, &b}));
    auto& d = w.createObject("d").addComponent<MeshRenderer>(mesh);
    EXPECT_EQ(list(), (std::vector<MeshRenderer*>{&c, &b, &d}));
}

// Headless, nothing reads the list: renderers that come and go round after round must not leave
// their places behind.
TEST(MeshRendererList, StaysSmallWhenNothingReadsIt) {
    World w;
    auto mesh = std::make_shared<Mesh>(makeBox(glm::vec3(1.0f)));
    auto& keep = w.createObject("keep").addComponent<MeshRenderer>(mesh);
    for (int round = 0; round < 200; ++round) {
        std::vector<SceneObject*> made;
        for (int i = 0; i < 10; ++i) {
            made.push_back(&w.createObject("car"));
            made.back()->addComponent<MeshRenderer>(mesh);
        }
        for (SceneObject* o : made) w.remove(*o);
        w.runFrame(0.02f);
    }
    EXPECT_LE(w.perWorld<MeshRendererList>().slots(), 2u * 11u + 64u);
    EXPECT_EQ(w.perWorld<MeshRendererList>().renderers(), (std::vector<MeshRenderer*>{&keep}));
}

} // namespace
} // namespace engine
