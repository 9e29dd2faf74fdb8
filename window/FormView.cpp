#include "FormView.h"

#include "AnsiCodePage.h"
#include "FormLayout.h"
#include "InformationBox.h"
#include "TForm1.h"

#include <string_view>

namespace {

// Screen readers lag behind a fast player on long texts; a box says this many
// characters and then how many more it holds.
constexpr std::size_t SpokenCharacters = 30;

// An underlined caption marks a letter that has been tried.
QString LetterDescription(const TButton& button) {
    if (button.font().underline())
        return button.text() + QStringLiteral(", al geprobeerd");
    return DesignedDescription(button);
}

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

// The word box letter by letter, as a sighted player reads it.
QString SpelledBox(const std::string& bytes) {
    if (bytes.empty())
        return QStringLiteral("leeg");
    QStringList spoken;
    for (std::size_t i = 0; i < bytes.size() && i < SpokenCharacters; ++i)
        spoken << SpokenCharacter(bytes[i]);
    return spoken.join(QStringLiteral(", ")) + Remainder(bytes.size());
}

QString PlainBox(const std::string& bytes) {
    if (bytes.empty())
        return QStringLiteral("leeg");
    return DecodeAnsi(std::string_view(bytes).substr(0, SpokenCharacters)) +
           Remainder(bytes.size());
}

void Describe(TButton* button, const QString& description) {
    // Qt announces every change it is given, also an unchanged text.
    if (button->accessibleDescription() != description)
        button->setAccessibleDescription(description);
}

} // namespace

Text FormView::GetWordBoxText() {
    return form_.TeRadenWoord->TextBytes();
}

void FormView::SetWordBoxText(const Text& text) {
    form_.TeRadenWoord->SetTextBytes(text);
}

void FormView::SetScoreBoxText(const Text& text) {
    form_.Scorebox->SetTextBytes(text);
}

void FormView::SetFaultBoxText(const Text& text) {
    form_.AantalFouten->SetTextBytes(text);
}

void FormView::ShowInformation(const Text& text, TMessageButton button) {
    ShowInformationBox(DecodeAnsi(text),
                       button == OkButton ? InformationButton::Ok : InformationButton::Yes);
}

void FormView::SetButtonFontStyle(TButton* button, TFontStyle style) {
    QFont font = button->font();
    font.setBold(style == fsBold);
    font.setUnderline(style == fsUnderline);
    button->setFont(font);
    // The focused button is described once, when its guess has ended, so that
    // a screen reader hears one change per guess.
    if (button != form_.focusWidget())
        Describe(button, LetterDescription(*button));
}

void FormView::DescribeGuessOutcome() {
    const QWidget* focus = form_.focusWidget();
    for (TButton* button : form_.LetterButtonsInOrder()) {
        QString description = LetterDescription(*button);
        if (button == focus)
            description += QStringLiteral(". Woord: %1. Score %2. Fouten %3.")
                               .arg(SpelledBox(form_.TeRadenWoord->TextBytes()),
                                    PlainBox(form_.Scorebox->TextBytes()),
                                    PlainBox(form_.AantalFouten->TextBytes()));
        Describe(button, description);
    }
}
