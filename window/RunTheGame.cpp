#include "RunTheGame.h"

#include "Application.h"
#include "DesktopTheme.h"
#include "EndSignals.h"
#include "Fonts.h"
#include "Layout.h"
#include "MainIcon.h"
#include "SessionBus.h"
#include "StartUpWork.h"
#include "TForm1.h"
#include "ThreadProbe.h"

#include <QDir>
#include <QFile>
#include <clocale>
#include <langinfo.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Outside a desktop session nothing names the runtime folder. It is named here as the one Qt
// falls back to, which Qt then makes (mode 0700) and checks as it does its own, only without
// printing a warning on the terminal.
void NameTheRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    const QString name = user ? QFile::decodeName(user->pw_name) : QString::number(geteuid());
    qputenv("XDG_RUNTIME_DIR",
            QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + name));
}

// Qt needs a UTF-8 character type and, from 6.8 on at least, says in four lines that it
// switched to one where the locale has none (a console without LANG, say). The character type
// is named here as Qt would switch it, the locale's own UTF-8 form or else C.UTF-8; a locale
// that LC_ALL sets is the user's to keep, and Qt may say so.
void NameAUtf8CharacterType() {
    if (!qEnvironmentVariableIsEmpty("LC_ALL") || !std::setlocale(LC_CTYPE, ""))
        return;
    const QByteArray codeset = nl_langinfo(CODESET);
    QByteArray name = std::setlocale(LC_CTYPE, nullptr);
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        codeset.compare("utf8", Qt::CaseInsensitive) == 0)
        return;
    if (const qsizetype cut = name.indexOf('.'); cut >= 0)
        name.truncate(cut);
    if (const qsizetype cut = name.indexOf('@'); cut >= 0)
        name.truncate(cut);
    for (const QByteArray& utf8 : {name + ".UTF-8", QByteArray("C.UTF-8"), QByteArray("C.utf8")})
        if (std::setlocale(LC_CTYPE, utf8.constData())) {
            qputenv("LC_CTYPE", utf8);
            return;
        }
}

} // namespace

int RunTheGame(int argc, char** argv, const std::function<void(TForm1&)>& beforeRun) {
    ExitUnlessThreadsCanStart();
    // From here an end signal ends the start-up too, the session bus's probe included.
    CatchEndSignals();
    NameTheRuntimeFolder();
    NameAUtf8CharacterType();
    // Before any other thread, as it may set the bus's variable for libdbus.
    if (DesktopPlatform())
        LeaveASilentSessionBus();
    // Asked to end while the bus was probed: nothing more is started.
    if (EndSignalled())
        return 0;
    // Before any other thread, as it may set the theme's variable for Qt.
    std::optional<DesktopPlaces> desktop = ChooseDesktopTheme();
    // First of all, so that the workers run while the application object is built.
    StartUpWork work(QString::fromLatin1(BackgroundPicture), std::move(desktop));
    TApplication application(argc, argv, MainIcon);
    // Lets the desktop match the window with the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(RAAD_APP_ID));
    work.WaitForFonts();
    work.ApplyDesktopLook();
    // Before the first font, which fills Qt's font database from fontconfig's list.
    KeepOnlyTheFacesInUse();
    ReportMissingFonts();
    TForm1 form;
    form.Achtergrond->SetPictureSource(TakeStartUpPicture);
    if (beforeRun)
        beforeRun(form);
    return Application->Run(&form);
}
