#pragma once
// The browser's progress files: an export is a download (a Blob and an <a download>), an import
// the browser's own file picker (<input type=file>), whose bytes come back between frames while
// the game runs on. There is no folder to list.
#include "engine/core/SaveExchange.h"

namespace engine {

class WebSaveExchange final : public SaveExchange {
public:
    // `suffix`: what the picker offers (".quorvane-save").
    explicit WebSaveExchange(std::string suffix) : m_suffix(std::move(suffix)) {}

    // Told at once: the download was handed to the browser, under this name.
    void write(const std::string& fileName, const std::string& bytes, std::function<void(Written)> done) override;
    std::string place() const override { return "downloads"; }
    bool listsOffers() const override { return false; }
    // Nothing is offered: refused.
    void read(const std::string& name, std::size_t maxBytes, std::function<void(Picked)> done) override;
    void pick(std::size_t maxBytes, std::function<void(Picked)> done) override;

private:
    std::string m_suffix;
};

} // namespace engine
