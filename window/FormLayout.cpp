#include "FormLayout.h"

#include "TForm1.h"

#include <QGuiApplication>
#include <algorithm>
#include <variant>
#include <vector>

namespace {

using ControlField =
    std::variant<TImage * TForm1::*, TLabel * TForm1::*, TButton * TForm1::*, TEdit * TForm1::*>;
using ClickHandler = void (TForm1::*)(TObject*);

enum Pointer { Arrow, TextCursor, PointingHand };
enum ReadingOrder { Window, LeftToRight, RightToLeft };

// Heights are em heights in pixels; every control font has the face below.
struct FontSpec {
    int pixels;
    bool bold;
    bool underline;
    bool purple;
};

constexpr const char* LayoutFace = "Comic Sans MS";
constexpr FontSpec NoFont{0, false, false, false};
constexpr FontSpec LetterFont{19, true, false, false};
constexpr FontSpec LabelFont{19, false, false, false};
constexpr FontSpec TitleFont{32, true, true, false};
constexpr FontSpec CounterFont{23, false, false, true};
constexpr FontSpec WordFont{27, false, false, true};
constexpr int NoTab = -1;

struct ControlRow {
    ControlField field;
    const char* name;
    int left, top, width, height;
    const char* text; // the caption, or the picture's resource
    FontSpec font;
    int tabOrder;
    Pointer pointer;
    ReadingOrder reading;
    ClickHandler onClick;
    const char* accessibleName;
    const char* accessibleDescription;
};

// In creation order, which is also the drawing order of the picture and labels.
constexpr ControlRow Layout[] = {
    {&TForm1::Achtergrond, "Achtergrond", 0, 0, 681, 473, ":/assets/background.jpg", NoFont, NoTab,
     Arrow, Window, nullptr, "Achtergrond", "Zonsondergang boven kalm water"},
    {&TForm1::ScoreLabel, "ScoreLabel", 568, 56, 58, 26, "Score:", LabelFont, NoTab, Arrow, Window,
     nullptr, "Score:", ""},
    {&TForm1::NaamSpel, "NaamSpel", 216, 24, 276, 45, "Raad Het Woord:", TitleFont, NoTab, Arrow,
     Window, nullptr, "Raad Het Woord:", ""},
    {&TForm1::Label1, "Label1", 32, 56, 126, 26, "Aantal fouten:", LabelFont, NoTab, Arrow, Window,
     nullptr, "Aantal fouten:", ""},
    {&TForm1::ButtonA, "ButtonA", 248, 144, 25, 25, "A", LetterFont, 0, Arrow, Window,
     &TForm1::ButtonAClick, "A", "Raadt de letter A"},
    {&TForm1::ButtonB, "ButtonB", 280, 144, 25, 25, "B", LetterFont, 1, Arrow, Window,
     &TForm1::ButtonBClick, "B", "Raadt de letter B"},
    {&TForm1::ButtonC, "ButtonC", 312, 144, 25, 25, "C", LetterFont, 2, Arrow, Window,
     &TForm1::ButtonCClick, "C", "Raadt de letter C"},
    {&TForm1::ButtonD, "ButtonD", 344, 144, 25, 25, "D", LetterFont, 3, Arrow, Window,
     &TForm1::ButtonDClick, "D", "Raadt de letter D"},
    {&TForm1::ButtonE, "ButtonE", 376, 144, 25, 25, "E", LetterFont, 4, Arrow, Window,
     &TForm1::ButtonEClick, "E", "Raadt de letter E"},
    {&TForm1::ButtonF, "ButtonF", 408, 144, 25, 25, "F", LetterFont, 5, Arrow, Window,
     &TForm1::ButtonFClick, "F", "Raadt de letter F"},
    {&TForm1::ButtonG, "ButtonG", 440, 144, 25, 25, "G", LetterFont, 6, Arrow, Window,
     &TForm1::ButtonGClick, "G", "Raadt de letter G"},
    {&TForm1::ButtonH, "ButtonH", 264, 176, 25, 25, "H", LetterFont, 7, Arrow, Window,
     &TForm1::ButtonHClick, "H", "Raadt de letter H"},
    {&TForm1::ButtonI, "ButtonI", 296, 176, 25, 25, "I", LetterFont, 8, Arrow, Window,
     &TForm1::ButtonIClick, "I", "Raadt de letter I"},
    {&TForm1::ButtonJ, "ButtonJ", 328, 176, 25, 25, "J", LetterFont, 9, Arrow, Window,
     &TForm1::ButtonJClick, "J", "Raadt de letter J"},
    {&TForm1::ButtonK, "ButtonK", 360, 176, 25, 25, "K", LetterFont, 10, Arrow, Window,
     &TForm1::ButtonKClick, "K", "Raadt de letter K"},
    {&TForm1::ButtonL, "ButtonL", 392, 176, 25, 25, "L", LetterFont, 11, Arrow, Window,
     &TForm1::ButtonLClick, "L", "Raadt de letter L"},
    {&TForm1::ButtonM, "ButtonM", 424, 176, 25, 25, "M", LetterFont, 12, Arrow, Window,
     &TForm1::ButtonMClick, "M", "Raadt de letter M"},
    {&TForm1::ButtonN, "ButtonN", 248, 208, 25, 25, "N", LetterFont, 13, Arrow, Window,
     &TForm1::ButtonNClick, "N", "Raadt de letter N"},
    {&TForm1::ButtonO, "ButtonO", 280, 208, 25, 25, "O", LetterFont, 14, Arrow, Window,
     &TForm1::ButtonOClick, "O", "Raadt de letter O"},
    {&TForm1::ButtonP, "ButtonP", 312, 208, 25, 25, "P", LetterFont, 15, Arrow, Window,
     &TForm1::ButtonPClick, "P", "Raadt de letter P"},
    {&TForm1::ButtonQ, "ButtonQ", 344, 208, 25, 25, "Q", LetterFont, 16, Arrow, Window,
     &TForm1::ButtonQClick, "Q", "Raadt de letter Q"},
    {&TForm1::ButtonR, "ButtonR", 376, 208, 25, 25, "R", LetterFont, 17, Arrow, Window,
     &TForm1::ButtonRClick, "R", "Raadt de letter R"},
    {&TForm1::ButtonS, "ButtonS", 408, 208, 25, 25, "S", LetterFont, 18, Arrow, Window,
     &TForm1::ButtonSClick, "S", "Raadt de letter S"},
    {&TForm1::ButtonT, "ButtonT", 440, 208, 25, 25, "T", LetterFont, 19, Arrow, Window,
     &TForm1::ButtonTClick, "T", "Raadt de letter T"},
    {&TForm1::ButtonU, "ButtonU", 264, 240, 25, 25, "U", LetterFont, 20, Arrow, Window,
     &TForm1::ButtonUClick, "U", "Raadt de letter U"},
    {&TForm1::ButtonV, "ButtonV", 296, 240, 25, 25, "V", LetterFont, 21, Arrow, Window,
     &TForm1::ButtonVClick, "V", "Raadt de letter V"},
    {&TForm1::ButtonW, "ButtonW", 328, 240, 25, 25, "W", LetterFont, 22, Arrow, Window,
     &TForm1::ButtonWClick, "W", "Raadt de letter W"},
    {&TForm1::ButtonX, "ButtonX", 360, 240, 25, 25, "X", LetterFont, 23, Arrow, Window,
     &TForm1::ButtonXClick, "X", "Raadt de letter X"},
    {&TForm1::ButtonY, "ButtonY", 392, 240, 25, 25, "Y", LetterFont, 24, Arrow, Window,
     &TForm1::ButtonYClick, "Y", "Raadt de letter Y"},
    {&TForm1::ButtonZ, "ButtonZ", 424, 240, 25, 25, "Z", LetterFont, 25, Arrow, Window,
     &TForm1::ButtonZClick, "Z", "Raadt de letter Z"},
    {&TForm1::Scorebox, "Scorebox", 568, 88, 65, 39, "", CounterFont, 26, PointingHand, RightToLeft,
     nullptr, "Score", "De score van dit spel"},
    {&TForm1::TeRadenWoord, "TeRadenWoord", 184, 88, 337, 46, "", WordFont, 27, TextCursor, Window,
     nullptr, "Raad Het Woord", "Het te raden woord; een punt is een letter die nog verborgen is"},
    {&TForm1::ButtonSpelregels, "ButtonSpelregels", 312, 352, 105, 33, "Spelregels", LabelFont, 28,
     Arrow, Window, &TForm1::ButtonSpelregelsClick, "Spelregels", "Toont de spelregels"},
    {&TForm1::AantalFouten, "AantalFouten", 64, 88, 49, 39, "", CounterFont, 29, PointingHand,
     LeftToRight, nullptr, "Aantal fouten", "Het aantal foute letters bij dit woord"},
};

QFont FontOf(const FontSpec& spec) {
    QFont font(QString::fromLatin1(LayoutFace));
    font.setPixelSize(spec.pixels);
    font.setBold(spec.bold);
    font.setUnderline(spec.underline);
    // Comic Neue covers the code page; skipping the search for fallback faces saves start-up time.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

Qt::CursorShape CursorOf(Pointer pointer) {
    switch (pointer) {
    case TextCursor:
        return Qt::IBeamCursor;
    case PointingHand:
        return Qt::PointingHandCursor;
    case Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

void ApplyCommon(QWidget* widget, const ControlRow& row) {
    widget->setObjectName(QString::fromLatin1(row.name));
    widget->setGeometry(row.left, row.top, row.width, row.height);
    widget->setCursor(CursorOf(row.pointer));
    widget->setAccessibleName(QString::fromUtf8(row.accessibleName));
    widget->setAccessibleDescription(QString::fromUtf8(row.accessibleDescription));
    if (row.font.pixels > 0) {
        widget->setFont(FontOf(row.font));
        if (row.font.purple) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Text, QColor(128, 0, 128));
            widget->setPalette(palette);
        }
    }
    // Linux has no system switch for right-to-left support: a control set to
    // right-to-left shows it only when the application itself runs right-to-left.
    if (row.reading == RightToLeft && QGuiApplication::isRightToLeft())
        widget->setLayoutDirection(Qt::RightToLeft);
    else if (row.reading != Window)
        widget->setLayoutDirection(Qt::LeftToRight);
}

QWidget* Create(TImage* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* picture = new TImage(form.Client());
    picture->SetJpegResource(QString::fromLatin1(row.text));
    ApplyCommon(picture, row);
    return form.*field = picture;
}

QWidget* Create(TLabel* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* label = new TLabel(form.Client());
    label->setText(QString::fromUtf8(row.text));
    ApplyCommon(label, row);
    label->FitToText();
    return form.*field = label;
}

QWidget* Create(TButton* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* button = new TButton(form.Client());
    button->setText(QString::fromUtf8(row.text));
    ApplyCommon(button, row);
    button->OnClick = [&form, button, handler = row.onClick] { (form.*handler)(button); };
    return form.*field = button;
}

QWidget* Create(TEdit* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* edit = new TEdit(form.Client());
    ApplyCommon(edit, row);
    // The font's line height plus 8 border pixels, as the box's height follows its font.
    edit->resize(row.width, edit->fontMetrics().height() + 8);
    return form.*field = edit;
}

} // namespace

void BuildLayout(TForm1& form) {
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const ControlRow& row : Layout) {
        QWidget* control =
            std::visit([&](auto field) { return Create(field, form, row); }, row.field);
        if (row.tabOrder == NoTab)
            control->setFocusPolicy(Qt::NoFocus);
        else
            tabStops.emplace_back(row.tabOrder, control);
    }
    std::sort(tabStops.begin(), tabStops.end());
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    // The first control in tab order takes the focus when the window is first activated.
    tabStops.front().second->setFocus();
}
