// The device identifier of this desktop and the launch seed taken from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hb {

// The identifier of this computer for this game: a hash of the machine id (/etc/machine-id, else
// the D-Bus machine id, else the host name), never the id itself, which is to be kept confidential.
// The game and halfboard-engine use the same one, so both own the same settings record.
std::string readDeviceId();
std::string deviceIdOfMachine(std::string_view machineId);
// The first line of a file, without its line end and without bytes other than printable ASCII.
std::string readDeviceIdFrom(std::string_view path);

// Sum over the groups g = 0..3 of characters 8g+4 .. 8g+7 (counted from 1) read as a hexadecimal
// number. Stops at the first group the identifier is too short for; a group that is not
// hexadecimal adds nothing.
int64_t modDevId(std::string_view deviceId);

// The launch seed: the time in whole seconds plus modDevId. Logs "modDevId:..,randomSeedNumber:..".
uint64_t launchSeed(std::string_view deviceId, int64_t nowSeconds);

}  // namespace hb
