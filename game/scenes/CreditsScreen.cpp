/*
 * Turns a fixed table of credit lines into text objects stacked down a card. One pass over the
 * table keeps a running y, and each entry's kind decides its size, colour, spacing and whether it
 * is translated, so the table's order is the order on screen.
 */
#include "game/scenes/CreditsScreen.h"

#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

namespace {

struct Line {
    enum Kind { Heading, Role, Name, Gap } kind;
    // Not read for a Gap, which only moves the next line down.
    const char* text;
};

// The game's own credits, then the libraries and their licences.
constexpr Line kCredits[] = {
    {Line::Heading, "made for this game"},
    {Line::Role, "design, code and testing"},
    {Line::Name, "the Quorvane team"},
    {Line::Role, "cars, arena and scenery"},
    {Line::Name, "modelled in code for Quorvane"},
    {Line::Role, "sound effects and music"},
    {Line::Name, "synthesised for Quorvane"},
    {Line::Gap, ""},
    {Line::Heading, "made with"},
    {Line::Name, "SDL2 - zlib licence"},
    {Line::Name, "Bullet Physics - zlib licence"},
    {Line::Name, "OpenAL Soft - LGPL 2.0 or later"},
    {Line::Name, "GLM - MIT licence"},
    {Line::Name, "nlohmann/json - MIT licence"},
    {Line::Name, "FreeType - FreeType licence"},
    {Line::Name, "utf8proc - MIT licence"},
    {Line::Name, "libepoxy - MIT licence"},
    {Line::Name, "stb_image_write - public domain"},
    {Line::Name, "DejaVu Sans - Bitstream Vera licence"},
    {Line::Name, "Noto Sans CJK - SIL Open Font Licence"},
    {Line::Name, "Droid Sans Fallback - Apache 2.0"},
    {Line::Name, "Nanum Gothic - SIL Open Font Licence"},
};

} // namespace

// Nothing here checks the card's height: with `top` at 190 the present table ends about 1439 units
// below the card's top edge, so added entries move towards the back button at its foot.
void buildCreditsText(engine::World& w, engine::SceneObject& card, float top) {
    float y = -top;
    // Counts texts, not table entries: a Gap takes no number, so the object names stay
    // consecutive.
    int i = 0;
    for (const Line& line : kCredits) {
        if (line.kind == Line::Gap) {
            y -= 30;
            continue;
        }
        const float size = line.kind == Line::Heading ? 50.0f : line.kind == Line::Role ? 34.0f : 40.0f;
        const glm::vec4 colour = line.kind == Line::Heading ? glm::vec4(1.0f, 0.82f, 0.2f, 1)
                               : line.kind == Line::Role    ? glm::vec4(1, 1, 1, 0.65f)
                                                            : glm::vec4(1, 1, 1, 1);
        // The first heading starts exactly at `top`; the second gets these 10 on top of the Gap's
        // 30.
        if (line.kind == Line::Heading && i > 0) y -= 10;
        const float height = size * 1.35f;
        auto& t = ui::text(w, card, "t_credits_" + std::to_string(i++), line.text, ui::kTop, {0, y}, {860, height}, size,
                           colour);
        if (line.kind != Line::Name) ui::localised(t); // the names are as they are in every language
        engine::TextStyle style = t.style();
        style.wrap = false; // shrinks to fit instead of breaking a name
        t.setStyle(style);
        // A role adds no space, so it sits tight on the name under it: 34 * 1.35 = 45.9 down,
        // against 54 + 4 = 58 after a name.
        y -= height + (line.kind == Line::Role ? 0.0f : 4.0f);
    }
}

} // namespace game::scenes
