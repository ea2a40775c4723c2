#pragma once
// Shared pieces of the UI tests: a fixed-advance font stack, and a fixture with a fresh world,
// a UI system, a canvas and pointer helpers.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace uitest {

// Every code point is a glyph half the font size wide and one size high; lines break at
// spaces; shrink-to-fit steps the size down by one pixel. Glyphs are placed left and top.
// It counts its layouts so that tests can see when texts are laid out again.
class FakeFontStack final : public engine::FontStack {
public:
    FakeFontStack() : m_atlas(std::make_shared<engine::Image>()) {
        m_atlas->width = m_atlas->height = 8;
        m_atlas->rgba.assign(8 * 8 * 4, 255);
    }

    engine::TextLayoutResult layout(std::string_view utf8, glm::vec2 box, const engine::TextStyle& style) override {
        ++calls;
        lastBox = box;
        lastStyle = style;
        laidOut.emplace_back(utf8);
        // Like a real atlas, take new glyphs in: a text never seen before changes the pixels.
        if (growOnNewText && std::find(laidOut.begin(), laidOut.end() - 1, laidOut.back()) == laidOut.end() - 1)
            ++m_atlas->version;
        float size = style.size;
        engine::TextLayoutResult r = layoutAt(utf8, box, style, size);
        while (style.shrinkToFit && !r.fits && size - 1 >= style.minSize) r = layoutAt(utf8, box, style, --size);
        return r;
    }
    const std::shared_ptr<engine::Image>& atlas() const override { return m_atlas; }
    int fontCount() const override { return 1; }
    bool hasGlyph(char32_t) const override { return true; }

    int calls = 0;
    glm::vec2 lastBox{0, 0};
    engine::TextStyle lastStyle;
    std::vector<std::string> laidOut; // every text laid out, in order
    bool growOnNewText = false;

private:
    static std::vector<std::string> words(std::string_view s) {
        std::vector<std::string> out(1);
        for (char c : s) {
            if (c == ' ') out.emplace_back();
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out.back() += 'x'; // one per code point
        }
        return out;
    }

    static engine::TextLayoutResult layoutAt(std::string_view utf8, glm::vec2 box, const engine::TextStyle& style, float size) {
        const float advance = size * 0.5f, lineHeight = size * style.lineSpacing;
        engine::TextLayoutResult r;
        r.usedSize = size;
        float x = 0, widest = 0;
        int line = 0;
        for (const std::string& w : words(utf8)) {
            const float width = advance * static_cast<float>(w.size());
            if (style.wrap && x > 0 && x + advance + width > box.x) { ++line; x = 0; }
            else if (x > 0) x += advance; // the space
            for (std::size_t i = 0; i < w.size(); ++i, x += advance)
                r.glyphs.push_back({{x, line * lineHeight}, {x + advance, line * lineHeight + size}, {0, 0}, {0.5f, 0.5f}});
            widest = std::max(widest, x);
        }
        r.lines = line + 1;
        r.extent = {widest, r.lines * lineHeight};
        r.fits = r.extent.x <= box.x && r.extent.y <= box.y;
        return r;
    }

    std::shared_ptr<engine::Image> m_atlas;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.log().setEchoToStderr(false);
        ui = &world.addSystem(std::make_unique<engine::UiSystem>(fonts));
        world.app().setScreenSize({1080, 1920});
    }

    void setWindow(int w, int h) { world.app().setScreenSize({w, h}); }

    // A root object with a canvas.
    engine::SceneObject& makeCanvas(const std::string& name = "Canvas") {
        auto& o = world.createObject(name);
        o.addComponent<engine::Canvas>();
        if (!canvas) canvas = &o;
        return o;
    }
    // A box pinned by its centre at a canvas-unit position of its parent's bottom-left corner.
    engine::SceneObject& makeBox(engine::SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        auto& o = world.createObject(name, &parent);
        o.addComponent<engine::RectTransform>().pin({0, 0}, {0.5f, 0.5f}, centre, size);
        return o;
    }
    engine::UiImage& makeImage(engine::SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return makeBox(parent, name, centre, size).addComponent<engine::UiImage>();
    }
    engine::Button& makeButton(engine::SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        auto& o = makeBox(parent, name, centre, size);
        o.addComponent<engine::UiImage>();
        return o.addComponent<engine::Button>();
    }
    // Records every event of a button as "<name>.<event>".
    void record(engine::Button& b) {
        const std::string n = b.object().name();
        b.onPointerDown.add([this, n] { events.push_back(n + ".down"); });
        b.onPress.add([this, n] { events.push_back(n + ".press"); });
        b.onRelease.add([this, n] { events.push_back(n + ".release"); });
        b.onClick.add([this, n] { events.push_back(n + ".click"); });
    }

    // A canvas point (units, y up from the bottom-left) in window pixels for the current window.
    glm::vec2 px(glm::vec2 canvasPoint) {
        const glm::ivec2 s = world.app().screenSize();
        const float k = engine::Canvas::placementFor(s, engine::Canvas::DefaultReference).canvasScale;
        return {canvasPoint.x * k, static_cast<float>(s.y) - canvasPoint.y * k};
    }

    void pointer(engine::PointerEvent::Type type, int id, glm::vec2 windowPixel, float wheel = 0) {
        engine::PointerEvent e;
        e.type = type;
        e.pointer = id;
        e.position = windowPixel;
        e.wheel = wheel;
        world.input().queuePointer(e);
    }
    void down(glm::vec2 at, int id = 0) { pointer(engine::PointerEvent::Type::Down, id, at); }
    void move(glm::vec2 at, int id = 0) { pointer(engine::PointerEvent::Type::Move, id, at); }
    void up(glm::vec2 at, int id = 0) { pointer(engine::PointerEvent::Type::Up, id, at); }
    void wheel(glm::vec2 at, float steps) { pointer(engine::PointerEvent::Type::Wheel, 0, at, steps); }
    void frame(int n = 1) { for (int i = 0; i < n; ++i) world.runFrame(1 / 80.f); }
    void tap(glm::vec2 at, int id = 0) { down(at, id); up(at, id); frame(); }

    engine::DrawList2D draw() {
        engine::DrawList2D list;
        ui->buildDrawList(world, list);
        return list;
    }
    std::size_t logLinesContaining(std::string_view text) {
        std::size_t n = 0;
        for (const auto& l : world.log().lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<FakeFontStack> fonts = std::make_shared<FakeFontStack>();
    engine::World world;
    engine::UiSystem* ui = nullptr;
    engine::SceneObject* canvas = nullptr;
    std::vector<std::string> events;
};

} // namespace uitest
