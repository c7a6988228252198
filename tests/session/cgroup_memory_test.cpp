// SPDX-License-Identifier: Apache-2.0
// A control group's memory limit read from its files: v2 and v1, a limit on a parent group,
// and no limit at all.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "session/cgroup_memory.h"

namespace pictomill {
namespace {

// Checks how much memory CgroupMemoryLeft finds for made-up control group files. Put writes one
// such file in a temporary folder, creating parent folders as needed, and Left reads them with sys
// as the root of the hierarchy. A second Put to a name replaces its text, so a test can change a
// limit and ask again.
class CgroupMemory : public ::testing::Test {
protected:
    void Put(const QString& relative, const QByteArray& text) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    std::optional<std::uint64_t> Left() {
        return CgroupMemoryLeft(dir.filePath(QStringLiteral("proc-self-cgroup")),
                                dir.filePath(QStringLiteral("sys")));
    }
    QTemporaryDir dir;
};

TEST_F(CgroupMemory, AV2LimitLeavesItsLimitLessWhatCannotBeDropped) {
    Put(QStringLiteral("proc-self-cgroup"), "0::/user.slice/batch\n");
    Put(QStringLiteral("sys/cgroup.controllers"), "memory\n");
    Put(QStringLiteral("sys/user.slice/batch/memory.max"), "1000000000\n");
    Put(QStringLiteral("sys/user.slice/batch/memory.current"), "600000000\n");
    Put(QStringLiteral("sys/user.slice/batch/memory.stat"),
        "anon 400000000\ninactive_file 100000000\n");
    // Inactive file pages can be dropped and do not count as used: 1000000000 - (600000000 -
    // 100000000) = 500000000.
    EXPECT_EQ(Left(), std::optional<std::uint64_t>(500000000));

    // A tighter parent wins; "max" is no limit.
    Put(QStringLiteral("sys/user.slice/batch/memory.max"), "max\n");
    Put(QStringLiteral("sys/user.slice/memory.max"), "800000000\n");
    Put(QStringLiteral("sys/user.slice/memory.current"), "700000000\n");
    // The parent leaves 800000000 - 700000000. It has no memory.stat, so its whole usage counts.
    EXPECT_EQ(Left(), std::optional<std::uint64_t>(100000000));
}

TEST_F(CgroupMemory, AV1LimitIsReadFromTheMemoryHierarchy) {
    Put(QStringLiteral("proc-self-cgroup"), "4:memory:/job\n1:cpu:/\n");
    Put(QStringLiteral("sys/memory/job/memory.limit_in_bytes"), "2000000000\n");
    Put(QStringLiteral("sys/memory/job/memory.usage_in_bytes"), "500000000\n");
    Put(QStringLiteral("sys/memory/memory.limit_in_bytes"), "9223372036854771712\n");
    Put(QStringLiteral("sys/memory/memory.usage_in_bytes"), "5000000000\n");
    // The job leaves 2000000000 - 500000000. The root's limit leaves far more, and the smallest
    // remainder counts.
    EXPECT_EQ(Left(), std::optional<std::uint64_t>(1500000000));
}

TEST_F(CgroupMemory, NoLimitOrNoGroupsGiveNothing) {
    // Before any file exists the answer is nullopt, which is not the same as zero bytes left.
    EXPECT_EQ(Left(), std::nullopt);
    Put(QStringLiteral("proc-self-cgroup"), "0::/\n");
    Put(QStringLiteral("sys/cgroup.controllers"), "memory\n");
    Put(QStringLiteral("sys/memory.max"), "max\n");
    Put(QStringLiteral("sys/memory.current"), "5000\n");
    EXPECT_EQ(Left(), std::nullopt);
}

} // namespace
} // namespace pictomill
