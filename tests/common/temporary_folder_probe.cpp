// A test program of the suite's own main (test_main.cpp), run by
// temporary_folder_test.cpp under one TMPDIR or another: it makes a
// temporary folder and writes in it, in its own process and in a death
// test's child run under a TMPDIR that no program could use.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// Whether `folder` is an absolute path inside the program's own folder
// (the watcher's token, ZELPHIA2_TEST_FOLDER) and holds the file written.
bool written(const QString &folder)
{
    const QString own = qEnvironmentVariable("ZELPHIA2_TEST_FOLDER");
    const QString file = zt::writeFile(folder, QStringLiteral("written"), "probe\n");
    return QDir::isAbsolutePath(folder) && !own.isEmpty() && folder.startsWith(own + '/') &&
           QFileInfo(file).size() == 6;
}

TEST(TemporaryFolder, IsTheProgramsOwnAndWritable)
{
    const QString folder = zt::tempFolder();
    std::printf("folder: %s\n", QFile::encodeName(folder).constData());
    EXPECT_TRUE(written(folder)) << folder.toStdString();
}

// The child runs main() again under the TMPDIR of the moment: it takes its
// parent's folder, whatever that TMPDIR.
TEST(TemporaryFolder, ADeathTestsChildTakesItsParentsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char *tmpdir : {"relative", "/nonexistent/folder"}) {
        SCOPED_TRACE(tmpdir);
        const zt::ScopedVariable unusable("TMPDIR", QByteArray(tmpdir));
        EXPECT_EXIT(zt::endChild(written(zt::tempFolder()) ? 0 : 3), testing::ExitedWithCode(0), "");
    }
}

} // namespace
