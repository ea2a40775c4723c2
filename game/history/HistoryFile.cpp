/*
 * Loads the round history in the constructor and then serves it from memory; record() and
 * replace() change that copy first and write the whole of it through save(). A missing file sends
 * the constructor to a leftover temporary file, an unparsable one to the backup, and the outcome
 * decides m_saving and m_problem. Once m_saving is false nothing here turns it back on, and save()
 * returns false without touching the disk.
 */
#include "game/history/HistoryFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

namespace fs = std::filesystem;

HistoryFile::HistoryFile(fs::path file, engine::Log& log, Access access) : m_file(std::move(file)), m_log(log) {
    std::error_code ec;
    if (access == Access::Reader) {
        // The owner's file, read as it stands: its repairs and saves are the owner's.
        m_saving = false;
        int dropped = 0;
        std::string why;
        bool opened = false;
        if (fs::symlink_status(m_file, ec).type() != fs::file_type::not_found &&
            !read(m_file, m_history, dropped, why, opened))
            m_log.warning("History: " + m_file.string() + ": " + why + "; shown empty in this run");
        return;
    }
    // symlink_status does not follow links, so a dangling link counts as present and is read and
    // reported below instead of passing for a first run.
    if (fs::symlink_status(m_file, ec).type() == fs::file_type::not_found) {
        // A save interrupted between its two renames left the new file as the temporary one.
        const fs::path temp = engine::temporaryPathOf(m_file);
        RoundHistory recovered;
        int dropped = 0;
        std::string why;
        bool opened = false;
        // Only a temporary file that parses with no entry dropped is taken. After the rename it is
        // read below like any other history file.
        if (fs::is_regular_file(temp, ec) && read(temp, recovered, dropped, why, opened) && dropped == 0) {
            fs::rename(temp, m_file, ec);
            if (!ec) m_log.info("History: completed the interrupted save of " + m_file.string());
        }
        if (fs::symlink_status(m_file, ec).type() == fs::file_type::not_found) return; // no rounds yet
    }
    int dropped = 0;
    std::string why;
    bool opened = false;
    if (read(m_file, m_history, dropped, why, opened)) {
        // Copied, not moved: the rounds that could be read stay in use, and the next save may
        // overwrite the damaged original.
        if (dropped > 0) keepCopy(std::to_string(dropped) + " damaged entr" + (dropped == 1 ? "y" : "ies") + " left out", false);
        return;
    }
    // A file that could not be read stays in place with saving off; one that was read but did not
    // parse is moved aside below.
    if (!opened) {
        m_log.error("History: " + m_file.string() + " cannot be opened (" + why + "); nothing is recorded in this run");
        m_saving = false;
        m_problem = Problem::CannotOpen;
        return;
    }
    keepCopy(why, true);
    const fs::path backup = engine::backupPathOf(m_file);
    RoundHistory fromBackup;
    if (fs::exists(backup, ec) && read(backup, fromBackup, dropped, why, opened)) {
        m_history = std::move(fromBackup);
        m_log.info("History: loaded the backup " + backup.string());
    }
}

bool HistoryFile::read(const fs::path& file, RoundHistory& into, int& dropped, std::string& why, bool& opened) {
    std::ifstream in(file, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!in) {
        why = "it cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An error midway leaves the text cut short, which could pass for damage. Clearing opened
    // makes the constructor leave the file where it is.
    if (in.bad()) {
        opened = false;
        why = "a read error";
        return false;
    }
    HistoryParse p = RoundHistory::parse(text);
    if (!p.history) {
        why = p.error;
        return false;
    }
    // Reached only after a successful parse, so a failed read leaves the caller's history as it
    // was.
    into = std::move(*p.history);
    dropped = p.dropped;
    return true;
}

void HistoryFile::keepCopy(const std::string& why, bool move) {
    std::error_code ec;
    // Takes the first free number: with ".corrupt-1" and ".corrupt-2" present, n stops at 3 and
    // the earlier copies survive.
    for (int n = 1;; ++n) {
        fs::path aside = m_file;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        if (move)
            fs::rename(m_file, aside, ec);
        else
            fs::copy_file(m_file, aside, ec);
        if (ec) {
            // Writing over it would lose what could not be read: leave it as it is.
            m_log.error("History: " + m_file.string() + " (" + why + ") could not be kept as " + aside.string() + " (" +
                        ec.message() + "); nothing is recorded in this run");
            m_saving = false;
            m_problem = Problem::CannotOpen;
        } else {
            m_log.warning("History: " + m_file.string() + ": " + why + "; the file as it was is kept as " + aside.string());
            m_problem = Problem::SetAside;
        }
        return;
    }
}

bool HistoryFile::record(const RoundRecord& round) {
    // The round stays in memory even when the save fails, so a later save that succeeds writes it
    // too.
    m_history.append(round);
    return save();
}

bool HistoryFile::replace(const RoundHistory& history) {
    m_history = history;
    return save();
}

bool HistoryFile::save() {
    if (!m_saving) return false;
    std::string error;
    engine::AtomicWriteOptions options;
    // Leaves behind the backup that the constructor falls back on.
    options.keepBackup = true;
    if (engine::writeFileAtomically(m_file, m_history.text(), error, options)) return true;
    m_log.warning("History: not saved: " + error);
    return false;
}

} // namespace game
