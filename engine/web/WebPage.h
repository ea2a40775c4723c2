#pragma once
// What the game asks of the page it runs in: addresses in a new tab, the clipboard, the
// browser's preferred languages, and the page's own events (a hidden tab, the back gesture).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

namespace webpage {

// Opens the address in a new tab; false with the reason when the browser blocked it.
bool openUrl(const std::string& url, std::string& error);
// Puts the text on the clipboard (the browser may still refuse later: logged on its console).
bool setClipboard(const std::string& text, std::string& error);
// navigator.languages as locales ("pt-BR" -> "pt_BR"), joined by ':' as LANGUAGE lists them.
std::string preferredLocales();

// Hands a picture and its text to the system's share sheet (the Web Share API with a file) when
// the browser offers that; else starts a download of the picture under `fileName` and copies the
// text. True when the share sheet was used.
bool sharePicture(const std::string& text, std::span<const std::uint8_t> png, const std::string& fileName);

// Starts a download of the bytes under `fileName` (a Blob and an <a download>).
void download(std::span<const std::uint8_t> bytes, const std::string& fileName, const std::string& type);

// A file the player chose in the browser's file picker: its name and bytes, or only that it is
// larger than the picker was asked to read.
struct ChosenFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool tooLarge = false;
};
// Opens the browser's file picker (an <input type=file> accepting `accept`) and reads the file
// chosen, at most `maxBytes` of it; `chosen` is told once it is read, between frames, and never
// when the player cancels. A later call replaces an earlier one still open.
void pickFile(const std::string& accept, std::size_t maxBytes, std::function<void(ChosenFile)> chosen);

// The page's events, each told once it happens: the tab was hidden or shown again, and the back
// gesture (a history entry the page keeps re-armed, so the page is not left).
struct Events {
    std::function<void(bool hidden)> visibility;
    std::function<void()> back;
};
void listen(Events events);

} // namespace webpage

} // namespace engine
