// Translation tables, the choice of table, MyLocale, the language scene and the "to go" notice.
#include <algorithm>
#include <cctype>
#include <set>

#include "game/GameFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextCase.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/presentation/GameLanguage.h"
#include "game/presentation/LanguageTables.h"
#include "game/presentation/MyLocale.h"
#include "game/presentation/NumberNotice.h"
#include "game/scenes/Scenes.h"

using namespace gametest;

namespace {

// The keys of every table, in table order.
const std::vector<std::string> kKeys = {
    "QUORVANE", "live commentary", "music and sound", "free money here", "play", "language", "best score",
    "play again", "watch replay", "share replay", "tap to start", "collect as many cars as you can!", "turn left",
    "turn right", "get some free money", "rate the game", "like on facebook", "tell friends about the game", "back",
    "paused", "continue", "main menu", "exit", "do you want to leave?", "back to game", "exit",
    "free money awarded!", "ok", "please rate this game", "Your opinion is important to me.",
    "Would you give this game a rating?", "yes", "no", "invite your friends", "share your screenshot", "to go",
    "free gift", "free gift in", "get new car", "get free gift", "show the car to your friends", "post to facebook",
    "tap send", "send", "couldnt connect", "explain general", "explain publish", "win new car", "log in", "log out",
    "loading video", "connection error", "collect cars", "don't hit your tail", "don't fall off", "hold to turn",
    "or steer with A / D or the arrow keys", "new best!", "score", "off", "effects", "effects + music", "sound",
    "new car", "game over", "credits", "settings", "left-handed", "the steering buttons change sides", "one hand",
    "both steering buttons on one side", "colour-safe palette", "shapes and contrast, not just colour",
    "reduced motion", "no spinning or shaking", "car shop", "your car", "buy", "driving", "tap to drive",
    "buy a car, or tap one you own to drive it", "shop", "share", "our page", "made for this game",
    "design, code and testing", "cars, arena and scenery", "sound effects and music", "made with", "replay",
    "your privacy", "personalised ads", "non-personalised ads", "privacy policy",
    "We show ads to keep the game free. May our advertising partners use data from this device to show ads that suit "
    "you? You can read how in our privacy policy.",
    "tap to play",
    "Taxi", "Police", "Fire Truck", "Bus", "Sports Car", "Pickup", "Ice Cream Van", "Concrete Mixer", "Troop Transport",
    "Tractor", "NEW!",
    "daily run", "today's best", "stats", "your stats", "last 50 rounds", "rounds", "cars adopted", "money earned",
    "time played", "best chain", "per car", "best", "no rounds yet", "last 10 rounds",
    // Moving the progress from the settings.
    "export progress", "import progress", "replace your progress?", "replace", "cancel", "money", "cars",
    "your progress now", "is replaced by", "and kept as a backup", "there are no saves in", "progress exported to",
    "the progress could not be exported", "this file is not a save", "this file is damaged",
    "this file is from a newer version of the game", "this file is too large to be a save",
    "this file cannot be read", "your progress is unchanged",
    "another game is using the progress; nothing was imported",
    "your progress could not be kept as a backup; nothing was imported",
    "progress imported; the progress before is kept as",
    "the imported progress could not be saved completely; the progress before is kept as",
    // The daily run's ghost.
    "no ghost", "the daily run without your best attempt"};

// The names as the table files spell them. The order matters: the columns in
// TheTellingRowsAreExact follow it, so a new language needs a new entry there at the same place.
const std::vector<std::string> kLanguages = {"Polish", "German", "Russian", "Chinese", "Korean",
                                             "Japanese", "Spanish", "French", "Italian"};

// One log for lookups whose messages don't matter to the test. It is set up once, on first use,
// and keeps its counts from test to test, so a test that counts errors makes its own log.
engine::Log& quietLog() {
    static engine::Log log = [] {
        engine::Log l;
        l.setEchoToStderr(false);
        return l;
    }();
    return log;
}

class Localisation : public GameTest {};

// Compares each built-in table with kKeys pair by pair, so a missing, added or moved key shows up
// at its position. A new phrase therefore goes into kKeys and into all tables at the same place.
TEST_F(Localisation, EveryTableReadsAndHasTheSameKeysInTheSameOrder) {
    engine::Log log;
    log.setEchoToStderr(false);
    const auto tables = game::LanguageTables::load(game::languageTableFiles(), log);
    // A table that can't be read is left out of the result and logged as an error, so this count
    // would reveal it.
    EXPECT_EQ(log.errorCount(), 0u);
    std::vector<std::string> names;
    for (const auto& t : tables) {
        names.push_back(t.language);
        // Ends the test on a different size, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(t.pairs.size(), kKeys.size()) << t.language;
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            EXPECT_EQ(t.pairs[i].first, kKeys[i]) << t.language << " pair " << i + 1;
            EXPECT_FALSE(t.pairs[i].second.empty()) << t.language << " " << kKeys[i];
        }
        // The title is the game's name everywhere; both "exit" rows say the same.
        EXPECT_EQ(t.pairs[0].second, "QUORVANE") << t.language;
        // Pairs 22 and 25 are the two "exit" rows, counted from zero. A lookup by key finds just
        // the first of them, so the second is reached by its index. A key inserted before them
        // shifts both numbers.
        EXPECT_EQ(t.pairs[22].second, t.pairs[25].second) << t.language;
        // The two explanations are whole sentences.
        for (const char* key : {"explain general", "explain publish"}) {
            const std::string& s = *t.lookup(key);
            // U+3002 is the full stop of Chinese and Japanese text.
            EXPECT_TRUE(s.ends_with(".") || s.ends_with("\u3002")) << t.language << " " << key << ": " << s;
        }
        // phrase_before_number lists keys, not translations, so each entry has to be found by
        // lookup.
        for (const auto& k : t.phrase_before_number)
            EXPECT_NE(t.lookup(k), nullptr) << t.language << " lists an unknown key " << k;
    }
    // Multisets ignore the order in which the files were loaded but would still show a language
    // that came twice.
    std::multiset<std::string> got(names.begin(), names.end()), want(kLanguages.begin(), kLanguages.end());
    EXPECT_EQ(got, want);
}

// Compares a few phrases word for word, in the spelling of the table files. The capitals seen on
// screen are made later, when MyLocale shows the text.
TEST_F(Localisation, TheTellingRowsAreExact) {
    struct Row { const char* key; std::vector<std::string> byLanguage; };  // in kLanguages order
    const Row rows[] = {
        {"play", {"graj", "Spielen", "играй", "进行游戏", "재생", "プレイする", "jugar", "jouez", "giocare"}},
        {"to go", {"jeszcze:", "noch:", "еще:", "需要多:", "남음:", "あと", "más para llegar:", "encore:", "ancora:"}},
        {"free gift in", {"prezent za", "Kostenloses Geschenk in", "бесплатный подарок в", "免费礼物出现时间",
                          "무료 선물", "無料ギフトまで", "regalo gratis en", "cadeau dans", "regalo gratuito fra"}},
        {"ok", {"ok", "Ok", "ОК", "好", "ok", "了解", "ok", "ok", "bene"}},
    };
    for (const auto& row : rows)
        for (std::size_t i = 0; i < kLanguages.size(); ++i) {
            const auto* table = game::LanguageTables::find(kLanguages[i], quietLog());
            // These two assertions also protect the dereferences after them: both find and lookup
            // answer an absent entry with a null pointer.
            ASSERT_NE(table, nullptr) << kLanguages[i];
            const std::string* t = table->lookup(row.key);
            ASSERT_NE(t, nullptr) << kLanguages[i] << " " << row.key;
            EXPECT_EQ(*t, row.byLanguage[i]) << kLanguages[i] << " " << row.key;
        }
}

TEST_F(Localisation, TheLanguageNameChoosesTheTable) {
    struct Case { const char* language; const char* table; };
    // A name that contains "Chinese" anywhere selects the Chinese table, which covers the
    // simplified and traditional names. The others must match exactly: a small first letter or a
    // trailing space gives no table, and neither does English.
    const Case cases[] = {
        {"Polish", "Polish"}, {"German", "German"}, {"Russian", "Russian"}, {"Chinese", "Chinese"},
        {"ChineseSimplified", "Chinese"}, {"ChineseTraditional", "Chinese"}, {"NotChineseAtAll", "Chinese"},
        {"Korean", "Korean"}, {"Japanese", "Japanese"}, {"Spanish", "Spanish"}, {"French", "French"},
        {"Italian", "Italian"}, {"English", ""}, {"Unknown", ""}, {"polish", ""}, {"POLISH", ""},
        {"chinese", ""}, {"Polish ", ""}, {"Portuguese", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::MyLocale::TableName(c.language), c.table) << '"' << c.language << '"';
        const auto* table = game::MyLocale::TableFor(c.language, quietLog());
        // An empty expected name means no table, for which TableFor returns null instead of a
        // default table.
        if (*c.table) {
            ASSERT_NE(table, nullptr) << c.language;
            EXPECT_EQ(table->language, c.table);
        } else {
            EXPECT_EQ(table, nullptr) << c.language;
        }
    }
}

// A text with MyLocale, started in the given language.
std::string shown(const std::string& language, const std::string& key, const std::string& typed) {
    // The language is a global, so it has to be set before the world starts and stays set after
    // this function returns.
    game::GlobalVars::language = language;
    auto w = makeWorld();
    auto& o = w->createObject("t");
    auto& text = o.addComponent<engine::UiText>();
    // The typed text goes in first: it is what remains when there is no table or no such key.
    text.setText(typed);
    o.addComponent<game::MyLocale>().text_id = key;
    // One frame lets MyLocale start and replace the text.
    frames(*w, 1);
    return text.text();
}

TEST_F(Localisation, ATextShowsItsTranslationInCapitals) {
    struct Case { const char* language; const char* key; const char* typed; const char* expected; };
    // The rows cover the three outcomes: a translation in capitals, the typed text in its own case
    // when the language has no table, and the same when the key is empty or not in the table. Keys
    // are case-sensitive, so "Play" finds nothing in the Polish table although "play" does.
    const Case cases[] = {
        // Each table's script, in capitals where the script has them.
        {"Polish", "play", "play", "GRAJ"},
        {"Polish", "language", "language", "JĘZYK"},
        {"German", "ok", "ok", "OK"},
        {"German", "main menu", "main menu", "HAUPTMENÜ"},
        {"Russian", "to go", "to go", "ЕЩЕ:"},
        {"Russian", "play", "play", "ИГРАЙ"},
        {"ChineseTraditional", "play", "play", "进行游戏"},
        {"Korean", "play", "play", "재생"},
        {"Japanese", "to go", "to go", "あと"},
        {"Spanish", "to go", "to go", "MÁS PARA LLEGAR:"},
        {"French", "collect as many cars as you can!", "x", "RÉCUPÉREZ UN MAXIMUM DE VOITURES\u00A0!"},
        {"Italian", "ok", "ok", "BENE"},
        // The title keeps the game's name.
        {"Italian", "QUORVANE", "QUORVANE", "QUORVANE"},
        // The first "exit" pair.
        {"German", "exit", "exit", "BEENDEN"},
        // English, unknown and wrongly written names: the text as typed, in its own case.
        {"English", "play", "play", "play"},
        {"Unknown", "play", "Play", "Play"},
        {"polish", "play", "play", "play"},
        // A key the table lacks, or none at all, leaves the text alone even with a table.
        {"Polish", "Play", "Play", "Play"},
        {"Polish", "high score", "high score", "high score"},
        {"Polish", "", "score", "score"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.language, c.key, c.typed), c.expected) << c.language << " / \"" << c.key << '"';
}

// A key may occur twice in a table, as "exit" does in the built-in ones. Lookup returns the
// earlier pair, so the order of pairs in a file has meaning.
TEST_F(Localisation, TheFirstPairOfAKeyWins) {
    std::string error;
    const auto table = game::parseLanguageTable(
        R"({"language": "Test", "pairs": [["exit", "first"], ["back", "b"], ["exit", "second"]]})", error);
    // The parser returns an empty result for a bad table and puts the reason into error, which is
    // printed here if that happens.
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(*table->lookup("exit"), "first");
    EXPECT_EQ(table->lookup("Exit"), nullptr);
}

// A bad table costs its own language and no other: the rest still load, and one error line names
// the file, the reason and the fallback to English.
TEST_F(Localisation, ABadTableIsReportedAndItsLanguageShowsEnglish) {
    struct Case { const char* name; const char* text; const char* why; };
    // The third column is a piece of the expected message. Pairs are counted from one: in
    // number.json the first pair is good and the second has a number as its translation, hence
    // "pair 2 ". The space after the number keeps "pair 1 " from matching "pair 10". In
    // badutf8.json the byte C3 opens a two-byte letter that the closing quote cuts short.
    const Case cases[] = {
        {"broken.json", R"({"language": "Polish", "pairs": [["play", "graj"],)", "not valid JSON"},
        {"list.json", R"([["play", "graj"]])", "not a JSON object"},
        {"nameless.json", R"({"pairs": [["play", "graj"]]})", "\"language\""},
        {"nopairs.json", R"({"language": "Polish"})", "\"pairs\""},
        {"triple.json", R"({"language": "Polish", "pairs": [["play", "graj", "x"]]})", "pair 1 "},
        {"number.json", R"({"language": "Polish", "pairs": [["play", "graj"], ["ok", 1]]})", "pair 2 "},
        {"emptykey.json", R"({"language": "Polish", "pairs": [["", "graj"]]})", "pair 1 "},
        {"before.json", R"({"language": "Polish", "phrase_before_number": "to go", "pairs": [["a", "b"]]})",
         "\"phrase_before_number\""},
        {"badutf8.json", "{\"language\": \"Polish\", \"pairs\": [[\"play\", \"gr\xC3\"]]}", "not valid JSON"},
    };
    for (const auto& c : cases) {
        engine::Log log;
        log.setEchoToStderr(false);
        // The sound German table comes after the bad one, so loading has to go on past the
        // failure.
        const std::vector<game::TableFile> files = {
            {c.name, c.text}, {"german.json", R"({"language": "German", "pairs": [["play", "Spielen"]]})"}};
        const auto tables = game::LanguageTables::load(files, log);
        ASSERT_EQ(tables.size(), 1u) << c.name;  // the bad one is left out, the good one stays
        EXPECT_EQ(tables[0].language, "German");
        // Stops here unless there is exactly one line of error, since the last log line is read
        // next.
        ASSERT_EQ(log.errorCount(), 1u) << c.name;
        const std::string& line = log.lines().back();
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        EXPECT_NE(line.find("English"), std::string::npos) << line;
    }
    // A second table for a language is left out too.
    engine::Log log;
    log.setEchoToStderr(false);
    // The first table of a language wins and the later one counts as an error, so the order of the
    // files decides which one is used.
    const std::vector<game::TableFile> twice = {{"a.json", R"({"language": "German", "pairs": [["play", "A"]]})"},
                                                {"b.json", R"({"language": "German", "pairs": [["play", "B"]]})"}};
    const auto tables = game::LanguageTables::load(twice, log);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(*tables[0].lookup("play"), "A");
    EXPECT_EQ(log.errorCount(), 1u);
}

// A phrase reads before its number when its translation ends in a colon or when its key is listed
// in phrase_before_number. An unknown key reads after it.
TEST_F(Localisation, PhrasesThatReadBeforeTheirNumber) {
    std::string error;
    // "wide" ends in the full-width colon of Chinese and Japanese text, "spaced" has a blank after
    // its colon, and "after" has no colon at all and depends on the list.
    const auto table = game::parseLanguageTable(
        R"({"language": "T", "phrase_before_number": ["after"],
            "pairs": [["colon", "noch:"], ["wide", "需要多："], ["spaced", "x: "], ["after", "あと"], ["plain", "to go"]]})",
        error);
    ASSERT_TRUE(table) << error;
    EXPECT_TRUE(table->phraseBeforeNumber("colon"));
    EXPECT_TRUE(table->phraseBeforeNumber("wide"));
    EXPECT_TRUE(table->phraseBeforeNumber("spaced"));
    EXPECT_TRUE(table->phraseBeforeNumber("after"));
    EXPECT_FALSE(table->phraseBeforeNumber("plain"));
    EXPECT_FALSE(table->phraseBeforeNumber("missing"));
    // Every built-in table reads "to go" before its number.
    for (const auto& language : kLanguages)
        EXPECT_TRUE(game::LanguageTables::find(language, quietLog())->phraseBeforeNumber("to go")) << language;
}

// Looks up each letter in the form it is drawn in: the translations are shown in capitals, so the
// capital letters are what the fonts must have, such as Ę for Polish. The space is exempt, as it
// needs no picture.
TEST_F(Localisation, TheDefaultFontsHaveEveryLetterOfEveryTable) {
    auto fonts = engine::FontStack::loadDefault(quietLog());
    // Without the full set of fonts the result would say something about the machine and not about
    // the tables, so the test is skipped.
    if (fonts->fontCount() < 3) GTEST_SKIP() << "the default fonts are not installed";
    for (const auto& language : kLanguages)
        for (const auto& [key, translation] : game::LanguageTables::find(language, quietLog())->pairs)
            for (char32_t cp : engine::decodeUtf8(engine::toUpperUtf8(translation)))
                EXPECT_TRUE(cp == U' ' || fonts->hasGlyph(cp))
                    << language << " \"" << key << "\": no glyph for U+" << std::hex << static_cast<unsigned>(cp);
}

} // namespace

// ---------------------------------------------------------------- the real game in each language

#include "game/LaunchFixture.h"

namespace {

// Starts the real game with a given system language. The saved preferences carry over from one
// launch to the next within a test; clearing store and prefs makes the next launch a first start
// again.
class InEveryLanguage : public LaunchTest {};

TEST_F(InEveryLanguage, FirstStartTakesTheSystemLanguageAndKeepsIt) {
    // Nothing is saved yet, so the system language is taken and written to the preferences.
    launch("Polish");
    EXPECT_EQ(game::GlobalVars::language, "Polish");
    EXPECT_EQ(prefs->getString("language"), "Polish");
    EXPECT_EQ(textOf("btn_play"), "GRAJ");
    EXPECT_EQ(textOf("t_title"), "QUORVANE");
    // The device changed its language; the game keeps the one of its first start.
    launch("German");
    EXPECT_EQ(textOf("btn_play"), "GRAJ");
}

TEST_F(InEveryLanguage, EveryPhraseOnTheScreensIsTranslated) {
    // Every text of the game scene's screens (shown or not) that has words in it is translated,
    // and its phrase is in every table; only names stay as they are.
    launch("English");
    // Tells which texts may stay without a key: two labels that are signs more than words, and
    // credit lines that contain the team's name or the " - " between a library and its licence.
    // Other credit lines, such as headings, still need a key.
    const auto isName = [](const engine::SceneObject& o, const std::string& text) {
        const std::string& n = o.name();
        if (n == "btn_pause_label" || n == "btn_replay_speed_label") return true; // "II", "2x"
        // The credits' names: the team's work and the libraries with their licences.
        return n.starts_with("t_credits_") && (text.find("Quorvane") != std::string::npos || text.find(" - ") != std::string::npos);
    };
    std::vector<const game::LanguageTable*> tables;
    // Kept in the order of kLanguages, so that index i below also names the language in a message.
    for (const auto& language : kLanguages) tables.push_back(game::MyLocale::TableFor(language, quietLog()));
    int checked = 0;
    for (const char* root : {"Canvas", "ConsentCanvas"}) {
        ASSERT_NE(w->find(root), nullptr) << root;
        // The argument true includes inactive objects, so screens that are hidden at the start are
        // searched as well.
        for (const auto* t : w->find(root)->getComponentsInChildren<engine::UiText>(true)) {
            const std::string& text = t->text();
            // Texts without a letter, such as amounts and signs, need no translation. The cast
            // matters because isalpha is undefined for negative values, which a plain char can
            // hold for bytes above 127.
            if (std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
                continue;
            const auto* locale = t->object().getComponent<game::MyLocale>();
            if (!locale) {
                EXPECT_TRUE(isName(t->object(), text)) << t->object().name() << " stays English: \"" << text << "\"";
                continue;
            }
            ++checked;
            for (std::size_t i = 0; i < tables.size(); ++i)
                EXPECT_NE(tables[i]->lookup(locale->text_id), nullptr)
                    << kLanguages[i] << " has no \"" << locale->text_id << "\" (" << t->object().name() << ")";
        }
    }
    // Guards against an empty success: if the search found few texts, the loops above would pass
    // without having checked much.
    EXPECT_GT(checked, 60);

    // And they show translated, screen by screen: the consent, the title, the shop, the credits.
    store = {};
    // With the saved state gone, this launch is a first start: it takes German instead of the
    // stored English and asks for consent again.
    prefs = nullptr;
    launch("German");
    frames(*w, 90);
    EXPECT_EQ(textOf("gdprpopup_title"), "DEINE PRIVATSPHÄRE");
    EXPECT_EQ(textOf("btn_consent_personalised"), "PERSONALISIERTE WERBUNG");
    // The consent question lies before the title, so it has to be answered before the shop can be
    // opened.
    tapUi(*w, "btn_consent_personalised");
    EXPECT_EQ(textOf("btn_shop"), "SHOP");
    EXPECT_EQ(textOf("award_share_label"), "TEILEN");
    EXPECT_EQ(textOf("award_visit_label"), "UNSERE SEITE");
    tapUi(*w, "btn_shop");
    EXPECT_EQ(textOf("pnl_shop_title"), "AUTOHAUS");
    EXPECT_EQ(textOf("t_your_car"), "DEIN AUTO");
    EXPECT_EQ(textOf("t_row_chosen"), "AKTIV");
    // The cars' names in the rows, in capitals like every translated text.
    std::vector<std::string> cars;
    // Objects called item_name may come without a text of their own; those are passed over.
    for (auto* row : w->findAllNamed("item_name"))
        if (auto* t = row->getComponent<engine::UiText>()) cars.push_back(t->text());
    // One row for each of the ten cars, in the order of their keys: index 2 is "Fire Truck" and 7
    // is "Concrete Mixer". The size is asserted because these indexes follow.
    ASSERT_EQ(cars.size(), 10u);
    EXPECT_EQ(cars[0], "TAXI");
    EXPECT_EQ(cars[2], "FEUERWEHR");
    EXPECT_EQ(cars[7], "BETONMISCHER");
    // The shop has to be closed first, so that the tap on the credits button reaches the title
    // screen.
    tapUi(*w, "btn_close_shop");
    tapUi(*w, "btn_credits");
    EXPECT_EQ(textOf("t_credits_0"), "FÜR DIESES SPIEL GEMACHT");
    // A name from the credits: it stays as typed, without translation or capitals, while the
    // heading above it is translated.
    EXPECT_EQ(textOf("t_credits_2"), "the Quorvane team");
}

// "Unknown" is stored like any other language but has no table, so the texts keep the wording and
// the case they were typed in.
TEST_F(InEveryLanguage, NoLocaleShowsTheDesignersTexts) {
    launch("Unknown");
    EXPECT_EQ(prefs->getString("language"), "Unknown");
    EXPECT_EQ(textOf("btn_play"), "play");
    EXPECT_EQ(textOf("t_title"), "QUORVANE");
    EXPECT_EQ(textOf("t_subtitle"), "collect as many cars as you can!");
}

TEST_F(InEveryLanguage, TheLanguageSceneStoresTheChoiceAndTheGameComesBackInIt) {
    launch("ChineseTraditional");
    EXPECT_EQ(textOf("btn_play"), "进行游戏");
    tapUi(*w, "btn_language");
    // The scene change takes effect on a following frame, not inside the tap.
    frames(*w, 1);
    ASSERT_EQ(w->activeSceneName(), "language");
    // Every language by its own name; the current one (any Chinese) marked.
    const std::pair<const char*, const char*> labels[] = {
        {"btn_lang_English", "English"}, {"btn_lang_Polish", "Polski"},    {"btn_lang_German", "Deutsch"},
        {"btn_lang_Russian", "Русский"}, {"btn_lang_Chinese", "中文"},      {"btn_lang_Korean", "한국어"},
        {"btn_lang_Japanese", "日本語"}, {"btn_lang_Spanish", "Español"},  {"btn_lang_French", "Français"},
        {"btn_lang_Italian", "Italiano"}};
    // The mark of the current language is its button's colour. No fixed colour is expected, just
    // one that differs from all other buttons.
    auto colour = [&](const char* name) { return w->find(name)->getComponent<engine::UiImage>()->colour(); };
    for (const auto& [name, label] : labels) {
        EXPECT_EQ(textOf(name), label);
        if (std::string(name) != "btn_lang_Chinese") {
            EXPECT_NE(colour(name), colour("btn_lang_Chinese")) << name;
        }
    }
    // The language scene itself appears in the current language; the button labels are the
    // exception, since each names its language in that language.
    EXPECT_EQ(textOf("t_language_title"), "语言");
    EXPECT_EQ(textOf("btn_lang_back"), "返回");

    // One tap changes the global language, stores it and returns to the game scene, whose texts
    // are then built from the new table.
    tapUi(*w, "btn_lang_German");
    frames(*w, 1);
    EXPECT_EQ(w->activeSceneName(), "game");
    EXPECT_EQ(game::GlobalVars::language, "German");
    EXPECT_EQ(prefs->getString("language"), "German");
    // The choice must be saved at once and not just set in memory, or it would be lost if the app
    // were closed.
    EXPECT_GE(prefs->saveCount(), 1);
    EXPECT_EQ(textOf("btn_play"), "SPIELEN");
    EXPECT_EQ(textOf("t_title"), "QUORVANE");
    // And the next launch starts in it.
    launch("Polish");
    // The system language is now Polish, but the stored choice goes first.
    EXPECT_EQ(textOf("btn_play"), "SPIELEN");

    // English shows the designers' texts again.
    tapUi(*w, "btn_language");
    frames(*w, 1);
    tapUi(*w, "btn_lang_English");
    frames(*w, 1);
    EXPECT_EQ(prefs->getString("language"), "English");
    // English is stored as a choice like the others. It has no table, so the typed text returns in
    // small letters.
    EXPECT_EQ(textOf("btn_play"), "play");
}

// Both ways out of the language scene, first the button and then the Escape key, lead back to the
// game in the same language.
TEST_F(InEveryLanguage, BackKeyAndBackButtonReturnWithoutAChange) {
    launch("Korean");
    for (int viaKey = 0; viaKey < 2; ++viaKey) {
        tapUi(*w, "btn_language");
        frames(*w, 1);
        ASSERT_EQ(w->activeSceneName(), "language");
        // A copy of all stored values, so that the comparison after the return notices a change to
        // another preference too.
        const auto before = prefs->values();
        if (viaKey) {
            w->input().queueKey(engine::Key::Escape, true);
            // The key is held for two frames, then its release is queued, so that the next scene
            // doesn't start with the key still down.
            frames(*w, 2);
            w->input().queueKey(engine::Key::Escape, false);
        } else {
            tapUi(*w, "btn_lang_back");
        }
        frames(*w, 1);
        EXPECT_EQ(w->activeSceneName(), "game") << viaKey;
        EXPECT_EQ(game::GlobalVars::language, "Korean");
        EXPECT_EQ(prefs->getString("language"), "Korean");
        EXPECT_EQ(prefs->values(), before);
        EXPECT_EQ(textOf("btn_play"), "재생");
    }
}

// NumberNotice puts the phrase and the amount side by side, and the table decides which comes
// first: "100 to go" in English, "NOCH: 100" in German.
TEST_F(InEveryLanguage, TheToGoNoticeReadsInTheLanguagesOrder) {
    struct Case { const char* language; const char* phrase; bool phraseFirst; };
    const Case cases[] = {{"English", "to go", false}, {"German", "NOCH:", true}, {"Japanese", "あと", true},
                          {"Spanish", "MÁS PARA LLEGAR:", true}};
    for (const auto& c : cases) {
        // Each language needs a first start; with the preferences kept, the second pass would
        // still run in English.
        store = {};
        prefs = nullptr;
        launch(c.language);
        auto* notice = w->find("pnl_to_go")->getComponent<game::NumberNotice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->phraseFirst(), c.phraseFirst) << c.language;
        EXPECT_EQ(textOf("t_to_go"), c.phrase);
        EXPECT_EQ(textOf("t_money_to_go"), "100");
        // Side by side on one line, in that order, centred on the notice, neither cut.
        auto span = [&](const char* name) {
            // Measures the letters as drawn. A text's box can be wider than its letters, so the
            // boxes alone would not show whether the two texts touch or the pair is centred.
            auto* t = w->find(name)->getComponent<engine::UiText>();
            const auto& l = t->layout();
            EXPECT_TRUE(l.fits) << c.language << " " << name;
            EXPECT_EQ(l.lines, 1) << c.language << " " << name;
            // Glyph positions count from the top left corner of the text's box, so that corner is
            // added to get window coordinates.
            const glm::vec2 topLeft = t->object().getComponent<engine::RectTransform>()->windowCorners()[0];
            float lo = 1e9f, hi = -1e9f;
            for (const auto& g : l.glyphs) {
                lo = std::min(lo, topLeft.x + g.min.x);
                hi = std::max(hi, topLeft.x + g.max.x);
            }
            return std::pair{lo, hi};
        };
        const auto number = span("t_money_to_go");
        const auto phrase = span("t_to_go");
        // From here on "first" is the text expected on the left, which lets one set of checks
        // serve both orders.
        const auto& first = c.phraseFirst ? phrase : number;
        const auto& second = c.phraseFirst ? number : phrase;
        // The right edge of the left text must lie before the left edge of the other, so
        // overlapping and swapped texts both fail.
        EXPECT_LT(first.second, second.first) << c.language;
        const float centre = w->find("pnl_to_go")->getComponent<engine::RectTransform>()->windowCenter().x;
        // Takes the middle of the pair as a whole. If the left text ran from 200 to 260 and the
        // right one from 270 to 340, that would be 270. The tolerance of 12 pixels allows for the
        // space around the letters.
        EXPECT_NEAR((first.first + second.second) / 2, centre, 12) << c.language;
    }
}

// A text that shows a phrase of the tables carries its key, on every screen, shown or not.
TEST_F(InEveryLanguage, EveryTextWithAKeyIsTagged) {
    // In English a text still shows its key, so the two can be compared directly; with a table
    // loaded they would differ.
    launch("English");
    auto check = [&](const std::string& scene) {
        int tagged = 0;
        for (auto* root : w->roots())
            root->visit([&](const engine::SceneObject& o) {
                const auto* t = o.getComponent<engine::UiText>();
                if (!t) return;
                const auto* tag = o.getComponent<game::MyLocale>();
                // The typed text and the key must agree, or English would show one phrase while
                // the other languages translate another.
                if (tag) {
                    ++tagged;
                    EXPECT_EQ(tag->text_id, t->text()) << scene << ": " << o.name();
                }
                const bool isKey = std::find(kKeys.begin(), kKeys.end(), t->text()) != kKeys.end();
                // An aid for finding forgotten phrases: with the environment variable set, texts
                // without a key are listed, apart from those made of digits and a few signs. It
                // doesn't affect the result.
                if (std::getenv("QUORVANE_TEXT_REPORT") && !tag && !t->text().empty() &&
                    t->text().find_first_not_of("0123456789+ :") != std::string::npos)
                    std::printf("%s: %s \"%s\" stays as typed\n", scene.c_str(), o.name().c_str(), t->text().c_str());
                // Applies to texts that match a key exactly. Others may go without a tag, and the
                // report above is where they show.
                EXPECT_TRUE(!isKey || tag) << scene << ": " << o.name() << " \"" << t->text() << "\" has no key";
            }, true);
        EXPECT_GE(tagged, 2) << scene;
    };
    check("game");
    // The second check needs the language scene to be loaded, as the roots are read from the world
    // anew on each call.
    tapUi(*w, "btn_language");
    frames(*w, 1);
    ASSERT_EQ(w->activeSceneName(), "language");
    check("language");
}

// Every text of every screen, shown or not, in every language and at two screen sizes: it fits
// its box and every letter has a glyph.
TEST_F(InEveryLanguage, EveryTextFitsItsBoxWithEveryGlyph) {
    if (fonts()->fontCount() < 3) GTEST_SKIP() << "the default fonts are not installed";
    // English is added to the nine table languages, because the typed texts have to fit as well.
    const char* languages[] = {"English", "Polish", "German", "Russian", "Chinese", "Korean",
                               "Japanese", "Spanish", "French", "Italian"};
    auto check = [&](const std::string& where) {
        // Texts on hidden screens are translated when first shown: translate them all now.
        for (auto* root : w->roots())
            root->visit([&](const engine::SceneObject& o) {
                // The visitor receives const objects, but translating changes the text, hence the
                // cast. This must be done in a pass of its own before measuring, or hidden screens
                // would be measured with their English texts.
                if (auto* l = o.getComponent<game::MyLocale>()) const_cast<game::MyLocale*>(l)->SetStrings();
            }, true);
        int texts = 0;
        for (auto* root : w->roots())
            root->visit([&](const engine::SceneObject& o) {
                auto* t = const_cast<engine::UiText*>(o.getComponent<engine::UiText>());
                if (!t || t->text().empty()) return;
                ++texts;
                // Asking for the layout works for hidden texts too, so the screens needn't be
                // opened one after another.
                const auto& l = t->layout();
                EXPECT_TRUE(l.fits) << where << ": " << o.name() << " \"" << t->text() << "\" does not fit";
                EXPECT_FALSE(l.splitsWord) << where << ": " << o.name() << " \"" << t->text() << "\" breaks a word";
                EXPECT_EQ(l.missingGlyphs, 0) << where << ": " << o.name() << " \"" << t->text() << '"';
                // With the environment variable set, lists texts that were shrunk to fit. A text
                // with a style size of 40 drawn at 36 is reported as 90%. The factor 0.999 keeps
                // rounding from counting as shrinking.
                if (std::getenv("QUORVANE_TEXT_REPORT") && t->usedSize() < t->style().size * 0.999f)
                    std::printf("%s: %s \"%s\" at %.0f%%\n", where.c_str(), o.name().c_str(), t->text().c_str(),
                                100 * t->usedSize() / t->style().size);
            }, true);
        // A minimum count, so that a scene which failed to build can't pass for want of texts.
        EXPECT_GT(texts, 10) << where;
    };
    // Both screens have the same proportions, one at half the size of the other, so a text that
    // fits in one but not in the other points to rounding at small letter sizes.
    for (const glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}}) {
        for (const char* language : languages) {
            // Without this the language of the first launch would stay in force and the other
            // passes would measure it again.
            store = {};
            prefs = nullptr;
            launch(language, screen);
            const std::string where = std::string(language) + " " + std::to_string(screen.x);
            check(where + " game");
            tapUi(*w, "btn_language");
            frames(*w, 1);
            check(where + " language");
        }
    }
}

} // namespace
