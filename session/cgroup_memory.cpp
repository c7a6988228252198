// SPDX-License-Identifier: Apache-2.0
#include "session/cgroup_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace pictomill {

namespace {

// A v1 limit this large means none (the kernel writes the largest page-aligned number).
constexpr std::uint64_t UnlimitedV1 = 1ull << 60;

QByteArray ReadSmall(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 16) : QByteArray();
}

std::optional<std::uint64_t> ReadNumber(const QString& path) {
    bool ok = false;
    const std::uint64_t value = ReadSmall(path).trimmed().toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// A key's value in memory.stat ("inactive_file 123").
std::uint64_t StatValue(const QString& path, const QByteArray& key) {
    for (const QByteArray& line : ReadSmall(path).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0] == key)
            return fields[1].toULongLong();
    }
    return 0;
}

// The group's path for a controller in /proc/self/cgroup: "0::PATH" (v2) or "N:memory:PATH".
std::optional<QString> GroupPath(const QByteArray& cgroups, bool v2) {
    for (const QByteArray& line : cgroups.split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        const bool match =
            v2 ? fields[0] == "0" && fields[1].isEmpty() : fields[1].split(',').contains("memory");
        if (match)
            return QString::fromLocal8Bit(fields.mid(2).join(':'));
    }
    return std::nullopt;
}

struct TFiles {
    const char* limit;
    const char* usage;
    const char* inactive; // its key in memory.stat
};

// Walks from the group's folder up to the hierarchy's root. Inside a container the group's
// own path may not exist (the container sees its group as the root), so the walk starts at the
// deepest folder of the path that does.
std::optional<std::uint64_t> LeftInHierarchy(const QString& base, QString group,
                                             const TFiles& files) {
    std::optional<std::uint64_t> least;
    for (;;) {
        const QString folder = QDir::cleanPath(base + QLatin1Char('/') + group);
        const auto limit = ReadNumber(folder + QLatin1Char('/') + QLatin1String(files.limit));
        const auto usage = ReadNumber(folder + QLatin1Char('/') + QLatin1String(files.usage));
        if (limit && usage && *limit < UnlimitedV1) {
            const std::uint64_t inactive =
                StatValue(folder + QStringLiteral("/memory.stat"), files.inactive);
            const std::uint64_t used = *usage > inactive ? *usage - inactive : 0;
            const std::uint64_t left = *limit > used ? *limit - used : 0;
            least = std::min(least.value_or(left), left);
        }
        if (group.isEmpty() || group == QLatin1String("/"))
            return least;
        group = QFileInfo(group).path();
        if (group == QLatin1String("."))
            group.clear();
    }
}

} // namespace

std::optional<std::uint64_t> CgroupMemoryLeft(const QString& cgroupFile, const QString& root) {
    const QByteArray cgroups = ReadSmall(cgroupFile);
    // cgroup v2, mounted at the root or, on hybrid systems, at "unified".
    if (const auto group = GroupPath(cgroups, true)) {
        for (const QString& base : {root, root + QStringLiteral("/unified")})
            if (QFileInfo::exists(base + QStringLiteral("/cgroup.controllers")))
                if (const auto left = LeftInHierarchy(
                        base, *group, {"memory.max", "memory.current", "inactive_file"}))
                    return left;
    }
    if (const auto group = GroupPath(cgroups, false))
        return LeftInHierarchy(
            root + QStringLiteral("/memory"), *group,
            {"memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"});
    return std::nullopt;
}

} // namespace pictomill
