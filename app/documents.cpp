// Documents folder resolution, and reading, keeping aside and crash-safe replacing of its files.
#include "app/documents.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/debug_log.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

// A leftover this young may belong to a save that has created its temporary file but not yet
// locked it; it is left for a later start.
constexpr std::time_t leftoverMinAgeSeconds = 2;

// What this run knows of each file it has touched, by path.
struct FileState {
    bool locked = false;      // could not be read or kept aside: never written
    bool saveFailed = false;  // the last save failed and the player has been told
};

// What the process knows of its documents folder: the folder in force, who hears of a change,
// and each file it has touched. Process-wide by its rules: a file that could not be read stays
// refused for the rest of the run, whichever part of the program (or thread of the engine)
// touches it next.
struct DocumentsState {
    fs::path overrideFolder;
    std::function<void()> changedHook;
    std::mutex mutex;  // guards files
    std::map<std::string, FileState> files;
};
DocumentsState& documentsState() {
    static DocumentsState state;
    return state;
}

fs::path& overrideFolder() {
    return documentsState().overrideFolder;
}

std::function<void()>& changedHook() {
    return documentsState().changedHook;
}

// The folder's content changed: a page copies it to the browser's storage then.
void documentsChanged() {
    if (changedHook()) changedHook()();
}

std::map<std::string, FileState>& fileStates() {
    return documentsState().files;
}

std::string keyOf(const fs::path& folder, std::string_view name) {
    return (folder / std::string(name)).lexically_normal().string();
}

template <typename F>
auto withState(const fs::path& folder, std::string_view name, F f) {
    std::lock_guard<std::mutex> lock(documentsState().mutex);
    return f(fileStates()[keyOf(folder, name)]);
}

std::string describe(const fs::path& folder, std::string_view name) {
    return std::string(name) + " in " + folder.string();
}

void logError(std::string_view what, const fs::path& path, int error) {
    debugLog(std::string(what) + ':' + path.string() + ",error:" + std::strerror(error));
}

// Marks the file as never to be written in this run and tells the player, once.
void lockDocument(const fs::path& folder, std::string_view name, const std::string& why) {
    const bool first = withState(folder, name, [](FileState& s) {
        const bool was = s.locked;
        s.locked = true;
        return !was;
    });
    if (!first) return;
    noticeLog("documents: " + describe(folder, name) + " " + why +
              "; it is left as it is, and nothing is saved to it for the rest of this run");
}

// The file a path names after following symbolic links (up to a sane number of them); a link
// that points nowhere names the file it would point to.
bool followLinks(fs::path path, fs::path& out, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(path, ec);
        if (ec || st.type() != fs::file_type::symlink) {
            out = path;
            return true;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = ELOOP;
    return false;
}

bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail the save.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether a name is the temporary file of a save of `name`: "." + name + "." + six characters of
// mkostemp's alphabet.
bool isLeftoverName(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char ch = entry[i];
        const bool letterOrDigit =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

// Removes the leftover when no live save holds it: a save locks its temporary file from just
// after creating it until it is renamed, so a lock that can be taken belongs to a dead process.
void removeLeftover(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    const bool regular = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode);
    const bool old = regular && held.st_mtime + leftoverMinAgeSeconds <= std::time(nullptr);
    if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
        if (::unlink(path.c_str()) == 0) debugLog("documents, removed leftover:" + path.string());
    }
    ::close(fd);
}

void removeLeftovers(const fs::path& folder, std::string_view name) {
    fs::path target;
    int error = 0;
    if (!followLinks(folder / std::string(name), target, error)) return;
    const std::string targetName = target.filename().string();
    std::error_code ec;
    fs::directory_iterator it(target.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (isLeftoverName(it->path().filename().string(), targetName)) removeLeftover(it->path());
    }
}

// The file's whole content, at most `cap` bytes of it.
DocumentRead readCapped(const fs::path& path, std::size_t cap) {
    DocumentRead r;
    // Non-blocking, so that a pipe in the file's place cannot hold the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        r.status = DocumentStatus::unreadable;
        r.reason = std::strerror(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = DocumentStatus::unreadable;
        r.reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        r.status = DocumentStatus::unreadable;
        r.reason = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        r.status = DocumentStatus::unreadable;
        r.reason = "Not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > cap) {
        r.status = DocumentStatus::tooLarge;
    } else {
        // One byte more than the file's size shows a file that has grown since; never more than
        // cap + 1 bytes are read.
        r.status = DocumentStatus::read;
        r.text.resize(std::min(cap, static_cast<size_t>(st.st_size)) + 1);
        size_t got = 0;
        for (;;) {
            if (got == r.text.size()) {
                if (got > cap) break;
                r.text.resize(std::min(cap + 1, got * 2));
            }
            const ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                r.status = DocumentStatus::unreadable;
                r.reason = std::strerror(errno);
                break;
            }
            got += static_cast<size_t>(n);
        }
        if (r.status == DocumentStatus::read && got > cap) r.status = DocumentStatus::tooLarge;
        r.text.resize(r.status == DocumentStatus::read ? got : 0);
    }
    ::close(fd);
    return r;
}

}  // namespace

fs::path defaultDocumentsFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "halfboard";
    const char* home = std::getenv("HOME");
    fs::path base = (home != nullptr && home[0] != '\0') ? home : ".";
    return base / ".local" / "share" / "halfboard";
}

void setDocumentsFolder(const fs::path& folder) {
    overrideFolder() = folder;
}

fs::path documentsFolder() {
    fs::path folder = overrideFolder().empty() ? defaultDocumentsFolder() : overrideFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) logError("documentsFolder, cannot create", folder, ec.value());
    return folder;
}

std::string documentsFolderProblem(const std::string& value) {
    if (value.empty()) return "the folder's name is empty";
    std::error_code ec;
    if (fs::exists(value, ec) && !fs::is_directory(value, ec)) return "is not a folder: " + value;
    return "";
}

DocumentRead readDocument(const fs::path& folder, std::string_view name) {
    removeLeftovers(folder, name);
    DocumentRead r = readCapped(folder / std::string(name), maxDocumentBytes);
    switch (r.status) {
        case DocumentStatus::absent:
            break;
        case DocumentStatus::read:
            debugLog("readDocument:" + std::string(name) +
                     ",bytes:" + std::to_string(r.text.size()));
            break;
        case DocumentStatus::tooLarge:
            debugLog("readDocument:" + std::string(name) + ",too large");
            break;
        case DocumentStatus::unreadable:
            lockDocument(folder, name, "cannot be read (" + r.reason + ")");
            break;
    }
    return r;
}

bool jsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > maxDepth) return false;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return true;
}

nlohmann::json parseDocumentJson(std::string_view text) {
    if (text.size() > maxDocumentBytes || !jsonDepthWithin(text, maxDocumentJsonDepth)) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return nlohmann::json::parse(text, nullptr, false);
}

bool keepDamagedDocument(const fs::path& folder, std::string_view name, std::string_view why) {
    fs::path target;
    int error = 0;
    if (followLinks(folder / std::string(name), target, error)) {
        fs::path aside = target;
        aside += ".damaged";
        if (::rename(target.c_str(), aside.c_str()) == 0) {
            noticeLog("documents: " + describe(folder, name) + " was " + std::string(why) +
                      "; kept as " + aside.string() + ", the defaults take its place");
            documentsChanged();
            return true;
        }
        error = errno;
    }
    lockDocument(
        folder, name,
        "is " + std::string(why) + " and cannot be kept aside (" + std::strerror(error) + ")");
    return false;
}

bool documentLocked(const fs::path& folder, std::string_view name) {
    return withState(folder, name, [](FileState& s) { return s.locked; });
}

bool writeDocumentFile(const fs::path& folder, std::string_view name, std::string_view text) {
    const fs::path path = folder / std::string(name);
    if (documentLocked(folder, name)) {
        debugLog("writeDocumentFile, not written (it could not be read):" + path.string());
        return false;
    }
    fs::path target;
    int error = 0;
    bool ok = followLinks(path, target, error);
    // A unique temporary name beside the real file, so that two processes saving at once never
    // share one and the rename never crosses a file system.
    std::string tempName =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ok ? ::mkostemp(tempName.data(), O_CLOEXEC) : -1;
    if (ok && fd < 0) {
        ok = false;
        error = errno;
    }
    if (ok) {
        // Held until the rename: a later start never takes a live save's file for a leftover.
        ::flock(fd, LOCK_EX);
        ok = writeAll(fd, text) && ::fsync(fd) == 0 &&
             ::rename(tempName.c_str(), target.c_str()) == 0;
        if (!ok) {
            error = errno;
            ::unlink(tempName.c_str());
        }
        if (::close(fd) != 0 && ok) {
            // The rename has been made; the text was already flushed by fsync.
            logError("writeDocumentFile, close", target, errno);
        }
    }
    const bool tell = withState(folder, name, [ok](FileState& s) {
        const bool first = !ok && !s.saveFailed;
        s.saveFailed = !ok;
        return first;
    });
    if (!ok) {
        logError("writeDocumentFile, cannot write", path, error);
        if (tell) {
            noticeLog("documents: cannot save " + describe(folder, name) + " (" +
                      std::strerror(error) + "); the old file is kept as it was");
        }
        return false;
    }
    syncFolder(target.parent_path());
    documentsChanged();
    return true;
}

bool removeDocumentFile(const fs::path& folder, std::string_view name) {
    const fs::path path = folder / std::string(name);
    if (documentLocked(folder, name)) {
        debugLog("removeDocumentFile, not removed (it could not be read):" + path.string());
        return false;
    }
    fs::path target;
    int error = 0;
    if (!followLinks(path, target, error)) {
        logError("removeDocumentFile, cannot remove", path, error);
        return false;
    }
    if (::unlink(target.c_str()) != 0) {
        if (errno == ENOENT) return true;
        logError("removeDocumentFile, cannot remove", path, errno);
        return false;
    }
    syncFolder(target.parent_path());
    documentsChanged();
    return true;
}

void setDocumentsChangedHook(std::function<void()> hook) {
    changedHook() = std::move(hook);
}

}  // namespace hb
