// Documents folder resolution and crash-safe replacement of its files.
#include "app/documents.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/debug_log.h"

namespace hb {

namespace {

std::function<void()>& writtenHook() {
    static std::function<void()> hook;
    return hook;
}

std::filesystem::path& overrideFolder() {
    static std::filesystem::path folder;
    return folder;
}

void logError(std::string_view what, const std::filesystem::path& path, int error) {
    std::string line(what);
    line += ':';
    line += path.string();
    line += ",error:";
    line += std::strerror(error);
    debugLog(line);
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
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path defaultDocumentsFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "halfboard";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home != nullptr && home[0] != '\0') ? home : ".";
    return base / ".local" / "share" / "halfboard";
}

void setDocumentsFolder(const std::filesystem::path& folder) {
    overrideFolder() = folder;
}

std::filesystem::path documentsFolder() {
    std::filesystem::path folder =
        overrideFolder().empty() ? defaultDocumentsFolder() : overrideFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) logError("documentsFolder, cannot create", folder, ec.value());
    return folder;
}

bool writeDocumentFile(const std::filesystem::path& folder, std::string_view name,
                       std::string_view text) {
    const std::filesystem::path target = folder / std::string(name);
    // A unique temporary name, so that two processes saving at once never share one.
    std::string tempName = (folder / ("." + std::string(name) + ".XXXXXX")).string();
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        logError("writeDocumentFile, cannot create", target, errno);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        logError("writeDocumentFile, cannot write", target, error);
        return false;
    }
    syncFolder(folder);
    if (writtenHook()) writtenHook()();
    return true;
}

void setDocumentWrittenHook(std::function<void()> hook) {
    writtenHook() = std::move(hook);
}

std::optional<std::string> readDocumentFile(const std::filesystem::path& folder,
                                            std::string_view name) {
    std::ifstream in(folder / std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace hb
