#include "ExampleWordList.h"
#include "OneWordList.h"
#include "QuietProcess.h"
#include "TempFolder.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The raw string begins directly after its bracket because an XML declaration must be the very
// first thing in a file.
constexpr char EmptyFontConfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig></fontconfig>
)";

TEST(ProgramFonts, withNoFontAtAllSaysWhichPackageToInstallAndPlaysOn) {
    struct Row {
        const char* name;
        bool emptyFontConfig;
        const char* stderrLine;
    };
    const Row rows[] = {
        {"no fonts at all", true,
         "raadhetwoord: no fonts found; install fonts-comic-neue and "
         "fontconfig\n"},
        {"the system's fonts", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        CopyExampleWordList(folder.path());
        folder.Write("fonts.conf", EmptyFontConfig);
        std::filesystem::create_directory(folder.path() / "runtime");
        std::filesystem::permissions(folder.path() / "runtime", std::filesystem::perms::owner_all);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Else Qt warns of a missing runtime folder on this same stream.
        environment.insert("XDG_RUNTIME_DIR",
                           QString::fromStdString((folder.path() / "runtime").string()));
        if (row.emptyFontConfig)
            environment.insert("FONTCONFIG_FILE",
                               QString::fromStdString((folder.path() / "fonts.conf").string()));
        QProcess program;
        // Whatever the test runner was started with, SIGTERM ends the child.
        program.setChildProcessModifier([] { std::signal(SIGTERM, SIG_DFL); });
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        program.setProcessEnvironment(environment);
        program.start(RAAD_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(WaitUntilQuiet(program.processId()))
            << "the program runs on: " << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardError().toStdString(), row.stderrLine);
    }
}

// A fontconfig file that lists these folders of fonts and the system's rules.
std::string FontConfigOf(const std::vector<std::string>& dirs, const std::string& extra = "") {
    std::string conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                       "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& dir : dirs)
        conf += "<dir>" + dir + "</dir>\n";
    conf += extra;
    conf += "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    return conf;
}

constexpr char DejaVu[] = "/usr/share/fonts/truetype/dejavu";
constexpr char ComicNeue[] = "/usr/share/fonts/opentype/comic-neue";

// The user's own rules: another sans-serif face, no hinting, no antialiasing, subpixel order.
constexpr char UserRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <match target="font"><edit name="hinting" mode="assign"><bool>false</bool></edit></match>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
  <match target="font"><edit name="rgba" mode="assign"><const>bgr</const></edit></match>
</fontconfig>
)";

// A face that calls itself Comic Sans MS, as the real one does where it is installed.
std::string ComicSansRule(const std::string& dir) {
    return "<match target=\"scan\"><test name=\"file\" compare=\"contains\"><string>" + dir +
           "</string></test><edit name=\"family\" mode=\"assign\" binding=\"same\">"
           "<string>Comic Sans MS</string></edit></match>\n";
}

struct Start {
    std::string out;
    QImage window;
    QImage box;
};

Start RunFontFaces(const TempFolder& folder, const char* mode,
                   const QProcessEnvironment& environment, const char* desktopFont) {
    const std::filesystem::path out = folder.path() / mode;
    std::filesystem::create_directories(out);
    QStringList arguments{QString::fromLatin1(mode), QString::fromStdString(out.string())};
    if (desktopFont)
        arguments << QString::fromLatin1(desktopFont);
    QProcess probe;
    probe.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    probe.setProcessEnvironment(environment);
    probe.start(RAAD_FONT_FACES, arguments);
    EXPECT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return {probe.readAllStandardOutput().toStdString(),
            QImage(QString::fromStdString((out / "window.png").string())),
            QImage(QString::fromStdString((out / "box.png").string()))};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    return lines;
}

TEST(ProgramFonts, drawsEveryCharacterOfTheCodePageWithTheSameFaceAndPixelsFromTheTrimmedList) {
    struct Row {
        const char* name;
        bool machineFonts; // else only the folders below
        std::vector<std::string> dirs;
        bool userRules;          // ~/.config/fontconfig/fonts.conf of the user's own
        bool comicSans;          // a face named Comic Sans MS is installed
        const char* desktopFont; // GNOME's interface font, applied as under GNOME
        const char* config;      // a fontconfig file of its own instead of the dirs
        const char* trims;       // "yes", "no", or either where fontconfig falls back
        const char* layoutFile;  // the layout's regular face, where the row shows it
        const char* applicationFile;
    };
    const Row rows[] = {
        {"the machine's fonts",
         true,
         {},
         false,
         false,
         nullptr,
         nullptr,
         "yes",
         "ComicNeue-Regular",
         nullptr},
        {"only the package's fonts",
         false,
         {DejaVu, ComicNeue},
         false,
         false,
         nullptr,
         nullptr,
         "yes",
         "ComicNeue-Regular",
         "DejaVuSans.ttf"},
        {"the user's rules and substitutions",
         true,
         {},
         true,
         false,
         nullptr,
         nullptr,
         "yes",
         "ComicNeue-Regular",
         "DejaVuSerif.ttf"},
        {"Comic Sans MS installed",
         false,
         {DejaVu, ComicNeue},
         false,
         true,
         nullptr,
         nullptr,
         "yes",
         "comic-sans/DejaVuSerif.ttf",
         "DejaVuSans.ttf"},
        {"GNOME's interface font",
         true,
         {},
         false,
         false,
         "DejaVu Serif Bold 13",
         nullptr,
         "yes",
         "ComicNeue-Regular",
         "DejaVuSerif-Bold.ttf"},
        {"a desktop font that is not installed",
         false,
         {DejaVu, ComicNeue},
         false,
         false,
         "Cantarell 11",
         nullptr,
         "yes",
         "ComicNeue-Regular",
         nullptr},
        {"a broken fontconfig file",
         false,
         {},
         false,
         false,
         nullptr,
         "<fontconfig><dir>",
         nullptr,
         nullptr,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        folder.Write("Lexiwoord.txt", OneWordList("appel"));
        std::filesystem::create_directories(folder.path() / "runtime");
        std::filesystem::permissions(folder.path() / "runtime", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(folder.path() / "config/fontconfig");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR",
                           QString::fromStdString((folder.path() / "runtime").string()));
        environment.insert("XDG_CONFIG_HOME",
                           QString::fromStdString((folder.path() / "config").string()));
        environment.remove("FONTCONFIG_FILE");
        if (row.userRules)
            folder.Write("config/fontconfig/fonts.conf", UserRules);
        std::vector<std::string> dirs = row.dirs;
        std::string extra;
        if (row.comicSans) {
            const std::filesystem::path comic = folder.path() / "comic-sans";
            std::filesystem::create_directories(comic);
            std::filesystem::copy_file(std::string(DejaVu) + "/DejaVuSerif.ttf",
                                       comic / "DejaVuSerif.ttf");
            dirs.push_back(comic.string());
            extra = ComicSansRule(comic.string());
        }
        if (!row.machineFonts) {
            folder.Write("fonts.conf", row.config ? row.config : FontConfigOf(dirs, extra));
            environment.insert("FONTCONFIG_FILE",
                               QString::fromStdString((folder.path() / "fonts.conf").string()));
        }

        const Start whole = RunFontFaces(folder, "whole", environment, row.desktopFont);
        const Start trimmed = RunFontFaces(folder, "trimmed", environment, row.desktopFont);
        const std::vector<std::string> wholeLines = Lines(whole.out);
        const std::vector<std::string> trimmedLines = Lines(trimmed.out);
        ASSERT_GT(wholeLines.size(), 2u);
        ASSERT_EQ(trimmedLines.size(), wholeLines.size());
        if (row.trims) {
            EXPECT_EQ(trimmedLines[0], std::string("trimmed\t") + row.trims);
        }
        // Every line past the two counts: font, character, face file, face index, glyph.
        for (std::size_t i = 2; i < wholeLines.size(); ++i) {
            SCOPED_TRACE(wholeLines[i]);
            EXPECT_EQ(trimmedLines[i], wholeLines[i]);
            const std::string& line = wholeLines[i];
            const unsigned code = std::stoul(line.substr(line.find("U+") + 2, 4), nullptr, 16);
            const bool drawn = QChar::category(code) != QChar::Other_Control &&
                               QChar::category(code) != QChar::Other_Format;
            // The application's font falls back to other faces for what its own lacks; the
            // layout's fonts take none, so a character Comic Neue lacks is its box as before.
            if (drawn && line.starts_with("application") && trimmedLines[0] == "trimmed\tyes") {
                EXPECT_NE(line.substr(line.rfind('\t') + 1), "0") << "no glyph";
            }
            if (row.layoutFile && line.starts_with("layout\t")) {
                EXPECT_NE(line.find(row.layoutFile), std::string::npos);
            }
            if (row.applicationFile && line.starts_with("application\t") && code < 0x7F) {
                EXPECT_NE(line.find(row.applicationFile), std::string::npos);
            }
        }
        if (trimmedLines[0] == "trimmed\tyes") {
            EXPECT_LT(std::stoi(trimmedLines[1].substr(9)), 100) << trimmedLines[1];
        }
        EXPECT_FALSE(whole.window.isNull());
        EXPECT_TRUE(trimmed.window == whole.window) << "the first frame differs";
        EXPECT_FALSE(whole.box.isNull());
        EXPECT_TRUE(trimmed.box == whole.box) << "the information box differs";
    }
}

} // namespace
