// SPDX-License-Identifier: Apache-2.0
#pragma once
// The memory a control group (a container, a systemd slice, a batch job's limit) leaves this
// process. Under such a limit the system's MemAvailable says what the machine has, not what
// the process may take: past the group's limit the kernel reclaims and then kills, so a budget
// made from MemAvailable alone lets pictures fail instead of waiting their turn.

#include <QString>
#include <cstdint>
#include <optional>

namespace pictomill {

// The least that any limited group on the way from this process's group to the root leaves:
// its limit (cgroup v2 memory.max, v1 memory.limit_in_bytes) less what the group uses that the
// kernel cannot simply drop (its usage less its inactive file cache). Nothing when no group
// limits memory, or the groups cannot be read. `cgroupFile` and `root` are /proc/self/cgroup
// and /sys/fs/cgroup but for tests.
std::optional<std::uint64_t>
CgroupMemoryLeft(const QString& cgroupFile = QStringLiteral("/proc/self/cgroup"),
                 const QString& root = QStringLiteral("/sys/fs/cgroup"));

} // namespace pictomill
