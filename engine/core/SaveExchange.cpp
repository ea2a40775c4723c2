/*
 * Exports bytes as new files into one folder, and lists and reads back the files there that end in
 * the suffix. A write or read finishes before the call returns and hands its outcome to the
 * callback, if one was given. Reading checks the name against the same listing that is offered, so
 * both agree on what counts as a save.
 */
#include "engine/core/SaveExchange.h"

#include <algorithm>
#include <system_error>

#include "engine/core/AtomicFile.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {

namespace fs = std::filesystem;

void FolderSaveExchange::write(const std::string& fileName, const std::string& bytes,
                               std::function<void(Written)> done) {
    Written out;
    std::error_code ec;
    // Only the last part of the name is kept, so "a/b.sav" is written as "b.sav" directly in the
    // folder.
    const fs::path name = fs::path(fileName).filename();
    if (m_folder.empty()) {
        out.why = "there is no documents folder";
    } else if (fs::create_directories(m_folder, ec), !fs::is_directory(m_folder, ec)) {
        out.why = m_folder.string() + " cannot be made";
    } else {
        fs::path target = m_folder / name;
        // symlink_status does not follow links, so even a link to nothing counts as taken. If
        // "run.sav" exists the next tries are "run-2.sav", then "run-3.sav".
        for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
            target = m_folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
        if (writeFileAtomically(target, bytes, out.why)) {
            out.ok = true;
            out.where = target.string();
        }
    }
    if (done) done(std::move(out));
}

std::vector<SaveExchange::Offer> FolderSaveExchange::offers() const {
    std::vector<Offer> found;
    std::error_code ec;
    if (m_folder.empty()) return found;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A name that is nothing but the suffix is skipped too, as the size must be greater.
        if (name.size() <= m_suffix.size() || !name.ends_with(m_suffix) || name.front() == '.') continue;
        // Only files: a folder or a link named like a save is no save of this folder.
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
        found.push_back({name, it->last_write_time(ec)});
    }
    // Newest first; the same time by name, so the list reads the same every time.
    std::sort(found.begin(), found.end(), [](const Offer& a, const Offer& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name > b.name;
    });
    return found;
}

void FolderSaveExchange::read(const std::string& name, std::size_t maxBytes, std::function<void(Picked)> done) {
    Picked out;
    out.name = name;
    const auto listed = offers();
    const bool offered = std::any_of(listed.begin(), listed.end(), [&](const Offer& o) { return o.name == name; });
    if (offered) {
        out.file = readBoundedFile(m_folder / name, maxBytes);
    } else {
        out.file.result = BoundedFile::Result::CannotOpen;
        out.file.why = "it is not one of the saves in " + m_folder.string();
    }
    if (done) done(std::move(out));
}

// The callback is never called here; a caller gets its file through offers() and read().
void FolderSaveExchange::pick(std::size_t, std::function<void(Picked)>) {}

} // namespace engine
