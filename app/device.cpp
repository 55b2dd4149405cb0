// Reading the machine id and turning it into the launch seed.
#include "app/device.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "app/debug_log.h"

namespace hb {

// An unreadable file, an empty one and a blank first line all give an empty result, which
// readDeviceId takes as the sign to try its next source.
std::string readDeviceIdFrom(std::string_view path) {
    std::ifstream in{std::string(path)};
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    std::string id;
    for (char ch : line) {
        // Where char is signed, bytes from 128 up are negative and fail the first test; where it
        // is unsigned they fail the second.
        if (ch > ' ' && ch < 127) id += ch;
    }
    return id;
}

namespace {
// FNV-1a: the multiplication wraps modulo 2^64 by design, and reading bytes as unsigned char stops
// sign extension from disturbing the high bits of h.
std::uint64_t fnv1a(const std::string& s, std::uint64_t h) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}
}  // namespace

std::string deviceIdOfMachine(std::string_view machineId) {
    // Changing the prefix, the "#2" suffix or a start value gives machines a new identifier, and
    // with it a new modDevId.
    const std::string salted = "halfboard-device:" + std::string(machineId);
    // Two zero-padded halves of 16 digits and the terminator make 33 bytes.
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(salted, 14695981039346656037ULL)),
                  static_cast<unsigned long long>(fnv1a(salted + "#2", 1469598103934665603ULL)));
    return out;
}

std::string readDeviceId() {
    std::string machine;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        machine = readDeviceIdFrom(path);
        if (!machine.empty()) break;
    }
    if (machine.empty()) {
        // The zeroed buffer and the size less one keep the name terminated even if it is cut
        // short.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) machine = host;
    }
    return deviceIdOfMachine(machine);
}

namespace {
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

int64_t modDevId(std::string_view deviceId) {
    int64_t sum = 0;
    // The groups start at indices 3, 11, 19 and 27, so all four need at least 31 characters. A
    // group "00ff" adds 255.
    for (size_t g = 0; g < 4; ++g) {
        const size_t first = 8 * g + 3;  // position 8g + 4 counted from 1
        if (deviceId.size() < first + 4) break;
        int64_t value = 0;
        bool valid = true;
        for (size_t i = first; i < first + 4; ++i) {
            const int digit = hexDigit(deviceId[i]);
            if (digit < 0) {
                valid = false;
                break;
            }
            value = value * 16 + digit;
        }
        if (valid) sum += value;
    }
    return sum;
}

uint64_t launchSeed(std::string_view deviceId, int64_t nowSeconds) {
    const int64_t mod = modDevId(deviceId);
    // Adding as unsigned wraps where a signed sum could overflow.
    const uint64_t seed = static_cast<uint64_t>(nowSeconds) + static_cast<uint64_t>(mod);
    debugLog("modDevId:" + std::to_string(mod) + ",randomSeedNumber:" + std::to_string(seed));
    return seed;
}

}  // namespace hb
