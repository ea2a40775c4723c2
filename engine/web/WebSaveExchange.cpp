/*
 * Turns save-exchange requests into browser actions and answers through callbacks. Writing and
 * reading by name answer before they return; picking answers once the page delivers a chosen file.
 */
#include "engine/web/WebSaveExchange.h"

#include <filesystem>
#include <span>
#include <utility>

#include "engine/web/WebPage.h"

namespace engine {

void WebSaveExchange::write(const std::string& fileName, const std::string& bytes, std::function<void(Written)> done) {
    // Keeps only the last path component: "saves/a.dat" is downloaded as "a.dat", and that name is
    // reported back.
    const std::string name = std::filesystem::path(fileName).filename().string();
    webpage::download(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                      name, "application/octet-stream");
    Written out;
    out.ok = true;
    out.where = name;
    if (done) done(std::move(out));
}

void WebSaveExchange::read(const std::string& name, std::size_t, std::function<void(Picked)> done) {
    Picked out;
    out.name = name;
    out.file.result = BoundedFile::Result::CannotOpen;
    out.file.why = "the browser picks the file itself";
    if (done) done(std::move(out));
}

void WebSaveExchange::pick(std::size_t maxBytes, std::function<void(Picked)> done) {
    // The lambda owns done because it can run after pick has returned.
    webpage::pickFile(m_suffix, maxBytes, [done = std::move(done)](webpage::ChosenFile chosen) {
        Picked out;
        out.name = std::move(chosen.name);
        // Only the size flag decides, so an empty file counts as Ok.
        out.file.result = chosen.tooLarge ? BoundedFile::Result::TooLarge : BoundedFile::Result::Ok;
        out.file.bytes = std::move(chosen.bytes);
        if (done) done(std::move(out));
    });
}

} // namespace engine
