// SPDX-License-Identifier: Apache-2.0
// Writing a file beside its name and committing it: a failed or abandoned write keeps the old
// file and leaves no temporary file behind, and a failure says what the system said.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "raster/picture_file.h"
#include "raster/staged_file.h"

namespace pictomill {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        QFile old(Path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous drawing");
    }
    QString Path() const { return dir.filePath(QStringLiteral("drawing.png")); }
    QStringList Entries() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The message of the PictureFileError that `write` raises, or an empty string.
    static std::string FailureOf(const std::function<void()>& write) {
        try {
            write();
        } catch (const PictureFileError& error) {
            return error.what();
        }
        return std::string();
    }

    QTemporaryDir dir;
};

TEST_F(StagedFiles, NothingReplacesTheFileUntilTheCommit) {
    {
        TStagedFile staged(Path(), "new bytes");
        EXPECT_EQ(ReadAll(Path()), QByteArray("the previous drawing"));
        EXPECT_EQ(ReadAll(staged.TemporaryPath()), QByteArray("new bytes"));
        EXPECT_EQ(QFileInfo(staged.TemporaryPath()).absolutePath(), dir.path());
    } // abandoned: an interrupted save
    EXPECT_EQ(ReadAll(Path()), QByteArray("the previous drawing"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("drawing.png")});

    TStagedFile staged(Path(), "new bytes");
    staged.Commit();
    EXPECT_EQ(ReadAll(Path()), QByteArray("new bytes"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("drawing.png")});
}

// A commit that must not replace: a file that appears after the staging (another writer, or
// the user) wins, and the staged bytes go without a trace; a free name gets them in one step.
TEST_F(StagedFiles, ACommitUnlessExistsNeverReplaces) {
    {
        TStagedFile staged(Path(), "new bytes");
        EXPECT_FALSE(staged.CommitUnlessExists());
        EXPECT_TRUE(staged.TemporaryPath().isEmpty());
    }
    EXPECT_EQ(ReadAll(Path()), QByteArray("the previous drawing"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("drawing.png")});

    const QString fresh = dir.filePath(QStringLiteral("fresh.png"));
    {
        TStagedFile staged(fresh, "new bytes");
        EXPECT_TRUE(staged.CommitUnlessExists());
    }
    EXPECT_EQ(ReadAll(fresh), QByteArray("new bytes"));

    const QString late = dir.filePath(QStringLiteral("late.png"));
    TStagedFile staged(late, "new bytes");
    QFile other(late);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("written meanwhile");
    other.close();
    EXPECT_FALSE(staged.CommitUnlessExists());
    EXPECT_EQ(ReadAll(late), QByteArray("written meanwhile"));
    EXPECT_EQ(Entries().size(), 3);
}

TEST_F(StagedFiles, AReplacedFileKeepsItsPermissions) {
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
    TStagedFile(Path(), "new").Commit();
    struct stat status {};
    ASSERT_EQ(::stat(Path().toLocal8Bit(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(StagedFiles, AFileSizeLimitGivesTheSystemsReason) {
    // In a child process, so that the limit binds nothing else; the child reports the message
    // through a pipe.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::signal(SIGXFSZ, SIG_IGN); // as both programs do
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message =
            FailureOf([this] { TStagedFile(Path(), QByteArray(100000, 'x')).Commit(); });
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char chunk[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of a signal";
    EXPECT_EQ(message.rfind(Path().toStdString() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(Path()), QByteArray("the previous drawing"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("drawing.png")});
}

TEST_F(StagedFiles, AFullDiskSaysSoAndKeepsThePreviousFile) {
    // A 64 KB file system of its own; mounting needs privileges that a build machine may lack.
    QTemporaryDir small;
    if (::mount("pictomill-test", small.path().toLocal8Bit(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    const QString path = small.filePath(QStringLiteral("drawing.png"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous drawing");
    }
    QImage noise(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, y % 256));
    const std::string message = FailureOf([&] { SavePicture(TBitmap(noise), path); });
    const QStringList left =
        QDir(small.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray kept = ReadAll(path);
    ::umount(small.path().toLocal8Bit());
    EXPECT_NE(message.find("the disk is full (No space left on device)"), std::string::npos)
        << message;
    EXPECT_EQ(kept, QByteArray("the previous drawing"));
    EXPECT_EQ(left, QStringList{QStringLiteral("drawing.png")});
}

TEST_F(StagedFiles, NamesUpToTheLongestTheFileSystemTakesAreWritten) {
    // The temporary name is cut, not the user's: 255 bytes, and 254 in two-byte letters.
    const QString ascii = QString(251, QLatin1Char('d')) + QStringLiteral(".png");
    const QString accented = QString(125, QChar(0xE9)) + QStringLiteral(".png");
    for (const QString& name : {ascii, accented}) {
        const QString path = dir.filePath(name);
        TStagedFile staged(path, "drawing");
        EXPECT_LE(QFile::encodeName(QFileInfo(staged.TemporaryPath()).fileName()).size(), 255);
        staged.Commit();
        EXPECT_EQ(ReadAll(path), QByteArray("drawing"));
    }
    EXPECT_EQ(Entries().size(), 3); // the old drawing and the two long names
}

TEST_F(StagedFiles, AnOutputThatIsNotARegularFileIsWrittenInPlaceNotReplaced) {
    // A link to the null device and a named pipe: each stays what it is.
    const QString link = dir.filePath(QStringLiteral("null.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    {
        TStagedFile staged(link, "into nothing");
        EXPECT_TRUE(staged.TemporaryPath().isEmpty());
        staged.Commit();
    }
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_NE(FailureOf([&] {
                  TStagedFile(pipe, "nobody reads").Commit();
              }).find("nothing reads from it"),
              std::string::npos);
    QByteArray received;
    std::thread reader([&] { received = ReadAll(pipe); });
    // The reader may not have opened the pipe yet; the commit refuses until it has.
    for (int attempt = 0;; ++attempt) {
        if (FailureOf([&] { TStagedFile(pipe, "through the pipe").Commit(); }).empty())
            break;
        ASSERT_LT(attempt, 500);
        ::usleep(10000);
    }
    reader.join();
    EXPECT_EQ(received, QByteArray("through the pipe"));
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("drawing.png"), QStringLiteral("null.png"),
                           QStringLiteral("pipe.png")}));
}

} // namespace
} // namespace pictomill
