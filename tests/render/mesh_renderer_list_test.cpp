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

} // namespace
} // namespace engine
