/*
 * Creates UI objects in layers: box() makes a pinned rectangle, image() and text() each add one
 * component to a box, button() combines an image with a text child, and modal() puts a card and
 * title on a stretched panel. Each builder parents its object to the one passed in and returns a
 * reference for further setup. The localised() overloads then tag a finished text or button label
 * for translation.
 */
#include "game/scenes/UiKit.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/presentation/MyLocale.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::ui {

engine::SceneObject& panel(engine::World& w, engine::SceneObject& parent, const std::string& name, glm::vec4 backdrop) {
    auto& o = w.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().stretch();
    // A panel with zero alpha gets no UiImage at all, so callers can't count on finding one.
    if (backdrop.a > 0) o.addComponent<engine::UiImage>().setColour(backdrop);
    return o;
}

engine::SceneObject& box(engine::World& w, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size) {
    auto& o = w.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().pin(anchor, position, size);
    return o;
}

engine::UiImage& image(engine::World& w, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, glm::vec4 colour, float cornerRadius) {
    auto& img = box(w, parent, name, anchor, position, size).addComponent<engine::UiImage>();
    img.setColour(colour);
    img.setCornerRadius(cornerRadius);
    return img;
}

engine::UiText& text(engine::World& w, engine::SceneObject& parent, const std::string& name, const std::string& utf8,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 colour,
                     engine::HAlign align) {
    auto& t = box(w, parent, name, anchor, position, size).addComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = fontSize;
    style.hAlign = align;
    // Text too long for its box, such as a translation, shrinks to at most 40% of its size: 84 can
    // go down to 33.6.
    style.shrinkToFit = true;
    style.minSize = fontSize * 0.4f;
    t.setStyle(style);
    t.setColour(colour);
    t.setText(utf8);
    return t;
}

engine::Button& button(engine::World& w, engine::SceneObject& parent, const std::string& name, const std::string& label,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                       std::function<void()> onClick, float fontSize) {
    auto& img = image(w, parent, name, anchor, position, size, colour, std::min(size.x, size.y) * 0.3f);
    auto& o = img.object();
    auto& b = o.addComponent<engine::Button>();
    // An empty std::function throws when called, so it is never added to the click event.
    if (onClick) b.onClick.add(std::move(onClick));
    if (!label.empty()) {
        auto& t = text(w, o, name + "_label", label, kCentre, {0, 0}, size - glm::vec2(40, 16), fontSize);
        // Replaces the pinned box by insets of 20 and 8 on each side, the same area as size minus
        // (40, 16), but now tied to the button's rectangle.
        t.object().getComponent<engine::RectTransform>()->stretch({20, 8}, {20, 8});
    }
    return b;
}

engine::SceneObject& modal(engine::World& w, engine::SceneObject& parent, const std::string& name,
                           const std::string& title, glm::vec2 cardSize, bool localiseTitle) {
    auto& p = panel(w, parent, name, kShade);
    auto& card = image(w, p, name + "_card", kCentre, {0, 0}, cardSize, kCard, 60);
    auto& t = text(w, card.object(), name + "_title", title, kTop, {0, -60}, {cardSize.x - 80, 130}, 84, kInk);
    if (localiseTitle) localised(t);
    return card.object();
}

engine::UiText& localised(engine::UiText& text) {
    // The key is whatever the text holds now, so tag it before writing other content into it, and
    // only once: each call adds another MyLocale.
    text.object().addComponent<MyLocale>().text_id = text.text();
    return text;
}

engine::UiText* buttonLabel(engine::Button& button) {
    // Takes the first child with a UiText, whatever its name, so a text added later to a button
    // without a label counts as its label.
    for (auto* child : button.object().children())
        if (auto* label = child->getComponent<engine::UiText>()) return label;
    return nullptr;
}

engine::Button& localised(engine::Button& button) {
    if (auto* label = buttonLabel(button)) localised(*label);
    return button;
}

} // namespace game::ui
