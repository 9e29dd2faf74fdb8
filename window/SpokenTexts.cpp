#include "SpokenTexts.h"

#include "AnsiCodePage.h"
#include "InOutError.h"
#include "WordListFile.h"

#include <QStringList>

namespace {

// Screen readers lag behind a fast player on long texts; a box says this many
// characters and then how many more it holds.
constexpr std::size_t SpokenCharacters = 30;

QString SpokenCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '.':
        return QStringLiteral("punt");
    case ' ':
        return QStringLiteral("spatie");
    case ',':
        return QStringLiteral("komma");
    case '-':
        return QStringLiteral("streepje");
    case '\'':
        return QStringLiteral("apostrof");
    default:
        break;
    }
    if (c >= 'A' && c <= 'Z')
        return QStringLiteral("hoofdletter ") + QChar::fromLatin1(c);
    QString decoded = DecodeAnsi(std::string_view(&c, 1));
    if (decoded.size() != 1 || !decoded.front().isPrint())
        return QStringLiteral("teken %1").arg(byte);
    return decoded;
}

QString Remainder(std::size_t size) {
    if (size <= SpokenCharacters)
        return {};
    return QStringLiteral(", en nog %1 tekens").arg(size - SpokenCharacters);
}

QString Faults(std::int32_t count) {
    return count == 1 ? QStringLiteral("1 fout") : QStringLiteral("%1 fouten").arg(count);
}

} // namespace

QString SpelledBox(std::string_view bytes) {
    if (bytes.empty())
        return QStringLiteral("leeg");
    QStringList spoken;
    for (std::size_t i = 0; i < bytes.size() && i < SpokenCharacters; ++i)
        spoken << SpokenCharacter(bytes[i]);
    return spoken.join(QStringLiteral(", ")) + Remainder(bytes.size());
}

QString WordBoxDescription(std::string_view bytes) {
    return QStringLiteral("Het te raden woord: ") + SpelledBox(bytes);
}

QString GuessOutcome(char letter, bool hit, std::string_view word, bool complete,
                     std::int32_t score, std::int32_t faults) {
    const QString shown = QChar::fromLatin1(letter);
    const QString scored = QStringLiteral("Score %1.").arg(score);
    if (hit)
        return QStringLiteral("%1: %2. %3").arg(shown, SpelledBox(word), scored);
    QString miss = QStringLiteral("%1: niet in het woord. %2.").arg(shown, Faults(faults));
    if (complete)
        return miss + QStringLiteral(" Woord: %1. %2").arg(SpelledBox(word), scored);
    return miss;
}

QString NewWord(std::size_t letters) {
    return letters == 1 ? QStringLiteral("Nieuw woord, 1 letter.")
                        : QStringLiteral("Nieuw woord, %1 letters.").arg(letters);
}

QString TriedLetter(const QString& caption) {
    return caption + QStringLiteral(", al geprobeerd");
}

QString SpokenMessage(const QString& message) {
    if (message.endsWith(QStringLiteral("...")))
        return message.chopped(3) + QLatin1Char('.');
    return message;
}

QString WordListProblem(int errorCode, const std::string& message, const QString& folder) {
    const QString file = QString::fromLatin1(WordListFileName);
    switch (errorCode) {
    case FileNotFound:
        return QStringLiteral("%1 niet gevonden in %2.").arg(file, folder);
    case InvalidFilename:
        return QStringLiteral("%1 in %2 is geen geldige bestandsnaam.").arg(file, folder);
    case TooManyOpenFiles:
        return QStringLiteral("%1 in %2 kan niet open: te veel open bestanden.").arg(file, folder);
    case FileAccessDenied:
        return QStringLiteral("Geen toegang tot %1 in %2.").arg(file, folder);
    default:
        return QStringLiteral("%1 in %2 kan niet worden gelezen: %3.")
            .arg(file, folder, DecodeAnsi(message));
    }
}

QString NoGame(const QString& problem) {
    return QStringLiteral("Geen woordenlijst, dus geen spel. ") + problem;
}
