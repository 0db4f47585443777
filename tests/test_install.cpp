// SPDX-License-Identifier: GPL-3.0-or-later
// Installing: what `cmake --install` puts in place, checked with the
// desktop's own validators, and the Debian package that CPack builds.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int WAIT_MS = 300000;

struct Run {
    int status = -1;
    QString output;
};

Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(WAIT_MS))
        return {-1, program + " did not finish: " + p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

#define RUN_OK(result) \
    do { \
        const Run r_ = (result); \
        QVERIFY2(r_.status == 0, qPrintable(r_.output)); \
    } while (false)

const QStringList INSTALLED = {
    "usr/games/quendle",
    "usr/lib/games/quendle/quendle-reader.so",
    "usr/share/man/man6/quendle.6.gz",
    "usr/share/doc/quendle/copyright",
    "usr/share/doc/quendle/changelog.gz",
    "usr/share/lintian/overrides/quendle",
    "usr/share/applications/org.quendle.Quendle.desktop",
    "usr/share/metainfo/org.quendle.Quendle.metainfo.xml",
    "usr/share/mime/packages/quendle.xml",
    "usr/share/icons/hicolor/scalable/apps/quendle.svg",
    "usr/share/icons/hicolor/scalable/mimetypes/application-x-quendle-sheet.svg",
};

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installs_every_file();
    void desktop_entry_is_valid();
    void sheet_files_get_their_type();
    void metainfo_is_valid();
    void icon_is_an_svg();
    void manual_page();
    void debian_package();

private:
    QTemporaryDir root_;  // DESTDIR
    QString at(const QString &path) const { return root_.filePath(path); }
};

void TestInstall::initTestCase()
{
    for (const char *tool : {"desktop-file-validate", "update-mime-database", "appstreamcli", "xmllint", "cpack",
                             "dpkg-deb", "lintian", "man"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QString("%1 is not installed (scripts/setup --tests installs it)").arg(tool)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", root_.path());
    RUN_OK(run("cmake", {"--install", QUENDLE_BUILD_DIR, "--prefix", "/usr"}, env));
}

void TestInstall::installs_every_file()
{
    for (const QString &path : INSTALLED)
        QVERIFY2(QFileInfo(at(path)).isFile(), qPrintable(path));
    QVERIFY(QFileInfo(at("usr/games/quendle")).isExecutable());
    // The installed program answers without a display.
    const Run version = run(at("usr/games/quendle"), {"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY2(version.output.startsWith("quendle "), qPrintable(version.output));
    // And finds its photo reader, which it loads only to read a picture.
    const Run reading = run(at("usr/games/quendle"), {"--read-image", QDir(QUENDLE_TEST_PHOTOS).filePath("image1000.jpg")});
    QVERIFY2(reading.status == 0 && reading.output.section('\n', 0, 0).size() == 81, qPrintable(reading.output));
}

void TestInstall::desktop_entry_is_valid()
{
    const QString entry = at("usr/share/applications/org.quendle.Quendle.desktop");
    RUN_OK(run("desktop-file-validate", {entry}));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const char *line : {"Name=Quendle", "Exec=quendle %f", "Categories=Game;LogicGame;",
                             "MimeType=application/x-quendle-sheet;", "Icon=quendle"})
        QVERIFY2(lines.contains(line), line);
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith("Comment="); }));
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith("Comment[ja]="); }));
}

void TestInstall::sheet_files_get_their_type()
{
    // The installed type, compiled into a database of its own: *.sudoku is
    // a sheet, and a sheet is a kind of JSON.
    QTemporaryDir mime;
    QVERIFY(QDir().mkpath(mime.filePath("packages")));
    QVERIFY(QFile::copy(at("usr/share/mime/packages/quendle.xml"), mime.filePath("packages/quendle.xml")));
    RUN_OK(run("update-mime-database", {mime.path()}));
    QFile globs(mime.filePath("globs2"));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    QVERIFY(globs.readAll().contains("application/x-quendle-sheet:*.sudoku"));
    QFile subclasses(mime.filePath("subclasses"));
    QVERIFY(subclasses.open(QIODevice::ReadOnly));
    QVERIFY(subclasses.readAll().contains("application/x-quendle-sheet application/json"));
}

// Valid on both releases' AppStream (0.16 and 1.0). AppStream 1.0 warns
// that a desktop program has no homepage: Quendle has none yet, and an
// invented one would lead nowhere. Nothing else may be warned of.
void TestInstall::metainfo_is_valid()
{
    const Run validate =
        run("appstreamcli", {"validate", "--no-net", at("usr/share/metainfo/org.quendle.Quendle.metainfo.xml")});
    for (const QString &line : validate.output.split('\n'))
        QVERIFY2(!QRegularExpression("^[EW]: ").match(line).hasMatch() || line.endsWith(": url-homepage-missing"),
                 qPrintable(validate.output));
    QVERIFY2(validate.status == 0 || validate.output.contains(": url-homepage-missing"), qPrintable(validate.output));
}

void TestInstall::icon_is_an_svg()
{
    RUN_OK(run("xmllint", {"--noout", at("usr/share/icons/hicolor/scalable/apps/quendle.svg")}));
    QFile icon(at("usr/share/icons/hicolor/scalable/apps/quendle.svg"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QVERIFY(icon.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

void TestInstall::manual_page()
{
    // As `man quendle` finds it once installed, rendered without a warning.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANPATH", at("usr/share/man"));
    env.insert("MANWIDTH", "80");
    env.insert("LANG", "C.UTF-8");
    const Run page = run("man", {"--warnings", "quendle"}, env);
    QCOMPARE(page.status, 0);
    for (const char *part : {"QUENDLE(6)", "NAME", "quendle - note sheet for solving Sudoku puzzles by hand", "SYNOPSIS",
                             "--version", "MOUSE", "Double-click", "KEYS", "Ctrl+Shift+C", "FILES", "EXIT STATUS"})
        QVERIFY2(page.output.contains(part), qPrintable(QString("%1 not in:\n%2").arg(part, page.output)));
    QVERIFY2(!page.output.contains("troff") && !page.output.contains("warning:"), qPrintable(page.output));
}

void TestInstall::debian_package()
{
    QTemporaryDir out;
    RUN_OK(run("cpack", {"--config", QString(QUENDLE_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()}));
    const QStringList debs = QDir(out.path()).entryList({"quendle_*_amd64.deb", "quendle_*.deb"}, QDir::Files);
    QVERIFY2(!debs.isEmpty(), "no package was built");
    const QString deb = out.filePath(debs.first());

    const Run depends = run("dpkg-deb", {"--field", deb, "Depends"});
    QCOMPARE(depends.status, 0);
    // From the binary itself, and the plugins and fonts it loads at run time.
    for (const char *package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libstdc++6", "libc6", "qt6-qpa-plugins",
                                "libqt6svg6", "qt6-image-formats-plugins", "fonts-liberation", "fonts-dejavu-core",
                                "fonts-noto-cjk"})
        QVERIFY2(depends.output.contains(package), qPrintable(QString("%1 not in: %2").arg(package, depends.output)));
    QCOMPARE(run("dpkg-deb", {"--field", deb, "Package"}).output.trimmed(), QString("quendle"));
    QCOMPARE(run("dpkg-deb", {"--field", deb, "Section"}).output.trimmed(), QString("games"));
    // A Wayland session runs the program natively when Qt's plugin is there.
    const Run recommends = run("dpkg-deb", {"--field", deb, "Recommends"});
    QVERIFY2(recommends.output.contains("qt6-wayland"), qPrintable(recommends.output));
    // A phone's photos (HEIF), AVIF and JPEG XL, where the release has KDE's
    // image plugins for Qt 6 (Debian 13 on); none is named where it has not.
    QFile os_release("/etc/os-release");
    QVERIFY(os_release.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch release =
        QRegularExpression("^VERSION_ID=\"?(\\d+)", QRegularExpression::MultilineOption).match(os_release.readAll());
    QCOMPARE(recommends.output.contains("kimageformat6-plugins"), release.hasMatch() && release.captured(1).toInt() >= 13);

    const Run contents = run("dpkg-deb", {"--contents", deb});
    QCOMPARE(contents.status, 0);
    for (const QString &path : INSTALLED)
        QVERIFY2(contents.output.contains("./" + path), qPrintable(path));
    QVERIFY2(contents.output.contains("-rwxr-xr-x root/root") , qPrintable(contents.output));

    // Debian's own checker finds nothing: no error, no warning (an override
    // it does not need would be one). On Debian 13 it passes on AppStream
    // 1.0's warning that the description names no homepage, which
    // metainfo_is_valid allows alone: that one tag is left out there.
    QStringList lintian_args{"--fail-on", "error,warning", deb};
    if (run("lintian-explain-tags", {"appstream-metadata-validation-failed"}).status == 0)
        lintian_args << "--suppress-tags" << "appstream-metadata-validation-failed";
    const Run lintian = run("lintian", lintian_args);
    QVERIFY2(lintian.status == 0, qPrintable(lintian.output));
    for (const QString &line : lintian.output.split('\n'))
        QVERIFY2(!QRegularExpression("^[EW]: ").match(line).hasMatch(), qPrintable(lintian.output));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
