#include "Layout.h"

#include "LayoutFace.h"
#include "TForm1.h"

#include <QApplication>
#include <QGuiApplication>
#include <array>
#include <iterator>
#include <utility>
#include <variant>

namespace {

using ControlField =
    std::variant<TImage * TForm1::*, TLabel * TForm1::*, TButton * TForm1::*, TEdit * TForm1::*>;
using ClickHandler = void (TForm1::*)(TObject*);

enum class Pointer { Arrow, TextCursor, PointingHand };
enum class ReadingOrder { Window, LeftToRight, RightToLeft };

struct Rgb {
    int red, green, blue;
};

constexpr Rgb Purple{128, 0, 128};

// The client area that a 691 x 500 window with a Windows frame leaves; the
// picture covers exactly this much.
constexpr int ClientWidth = 681;
constexpr int ClientHeight = 473;

struct WindowRow {
    const char* title;
    int left, top;
    int clientWidth, clientHeight;
    Rgb color;
};

constexpr WindowRow Window{
    .title = "Raad het woord spel",
    .left = 304,
    .top = 170,
    .clientWidth = ClientWidth,
    .clientHeight = ClientHeight,
    .color = Purple,
};

// Sizes are em heights in pixels; every control font has the face LayoutFace.
struct FontSpec {
    int pixels = 0;
    bool bold = false;
    bool underline = false;
    bool purple = false;
};

constexpr FontSpec LetterFont{.pixels = 19, .bold = true};
constexpr FontSpec LabelFont{.pixels = 19};
constexpr FontSpec TitleFont{.pixels = 32, .bold = true, .underline = true};
constexpr FontSpec CounterFont{.pixels = 23, .purple = true};
constexpr FontSpec WordFont{.pixels = 27, .purple = true};
constexpr int NoTab = -1;

// Labels size themselves to their text and edit boxes take the height of
// their font, so for those the width and height below are what design gave.
struct ControlRow {
    ControlField field;
    const char* name;
    int left, top, width, height;
    const char* caption = "";
    const char* picture = nullptr; // a Qt resource holding a JPEG
    FontSpec font{};
    int tabOrder = NoTab;
    Pointer pointer = Pointer::Arrow;
    ReadingOrder reading = ReadingOrder::Window;
    ClickHandler onClick = nullptr;
    const char* accessibleName = "";
    const char* accessibleDescription = "";
};

// What sets one letter button apart from the others; its letter is its place here.
struct LetterRow {
    TButton* TForm1::*field;
    ClickHandler onClick;
    int left, top;
};

// Four rows on a 32-pixel pitch; rows 2 and 4 start half a pitch further right.
// clang-format off
constexpr LetterRow Letters[] = {
    {&TForm1::ButtonA, &TForm1::ButtonAClick, 248, 144},
    {&TForm1::ButtonB, &TForm1::ButtonBClick, 280, 144},
    {&TForm1::ButtonC, &TForm1::ButtonCClick, 312, 144},
    {&TForm1::ButtonD, &TForm1::ButtonDClick, 344, 144},
    {&TForm1::ButtonE, &TForm1::ButtonEClick, 376, 144},
    {&TForm1::ButtonF, &TForm1::ButtonFClick, 408, 144},
    {&TForm1::ButtonG, &TForm1::ButtonGClick, 440, 144},
    {&TForm1::ButtonH, &TForm1::ButtonHClick, 264, 176},
    {&TForm1::ButtonI, &TForm1::ButtonIClick, 296, 176},
    {&TForm1::ButtonJ, &TForm1::ButtonJClick, 328, 176},
    {&TForm1::ButtonK, &TForm1::ButtonKClick, 360, 176},
    {&TForm1::ButtonL, &TForm1::ButtonLClick, 392, 176},
    {&TForm1::ButtonM, &TForm1::ButtonMClick, 424, 176},
    {&TForm1::ButtonN, &TForm1::ButtonNClick, 248, 208},
    {&TForm1::ButtonO, &TForm1::ButtonOClick, 280, 208},
    {&TForm1::ButtonP, &TForm1::ButtonPClick, 312, 208},
    {&TForm1::ButtonQ, &TForm1::ButtonQClick, 344, 208},
    {&TForm1::ButtonR, &TForm1::ButtonRClick, 376, 208},
    {&TForm1::ButtonS, &TForm1::ButtonSClick, 408, 208},
    {&TForm1::ButtonT, &TForm1::ButtonTClick, 440, 208},
    {&TForm1::ButtonU, &TForm1::ButtonUClick, 264, 240},
    {&TForm1::ButtonV, &TForm1::ButtonVClick, 296, 240},
    {&TForm1::ButtonW, &TForm1::ButtonWClick, 328, 240},
    {&TForm1::ButtonX, &TForm1::ButtonXClick, 360, 240},
    {&TForm1::ButtonY, &TForm1::ButtonYClick, 392, 240},
    {&TForm1::ButtonZ, &TForm1::ButtonZClick, 424, 240},
};
// clang-format on
static_assert(std::size(Letters) == LetterCount);

constexpr int LetterSize = 25;
constexpr char LetterNamePrefix[] = "Button";
constexpr char LetterDescriptionPrefix[] = "Raadt de letter ";

// The texts of one letter button, held for the program's life: the table points into them.
struct LetterStrings {
    char name[sizeof LetterNamePrefix + 1] = {};
    char caption[2] = {};
    char description[sizeof LetterDescriptionPrefix + 1] = {};
};

constexpr void Spell(char* out, const char* prefix, char letter) {
    while (*prefix)
        *out++ = *prefix++;
    *out = letter;
}

constexpr std::array<LetterStrings, LetterCount> SpelledLetters() {
    std::array<LetterStrings, LetterCount> texts{};
    for (int i = 0; i < LetterCount; ++i) {
        const char letter = static_cast<char>('A' + i);
        Spell(texts[i].name, LetterNamePrefix, letter);
        texts[i].caption[0] = letter;
        Spell(texts[i].description, LetterDescriptionPrefix, letter);
    }
    return texts;
}

constexpr std::array<LetterStrings, LetterCount> LetterText = SpelledLetters();

// Button A is first in tab order, Z the 26th.
constexpr ControlRow LetterButton(std::size_t i) {
    const LetterRow& row = Letters[i];
    const LetterStrings& text = LetterText[i];
    return {.field = row.field,
            .name = text.name,
            .left = row.left,
            .top = row.top,
            .width = LetterSize,
            .height = LetterSize,
            .caption = text.caption,
            .font = LetterFont,
            .tabOrder = static_cast<int>(i),
            .onClick = row.onClick,
            .accessibleName = text.caption,
            .accessibleDescription = text.description};
}

// In creation order, which is also the drawing order of the picture and labels.
// One row per control, as a table reads.
template <std::size_t... Letter> constexpr auto LayoutOf(std::index_sequence<Letter...>) {
    // clang-format off
    return std::to_array<ControlRow>({
        {.field = &TForm1::Achtergrond, .name = "Achtergrond", .left = 0, .top = 0,
         .width = ClientWidth, .height = ClientHeight, .picture = BackgroundPicture,
         .accessibleName = "Achtergrond", .accessibleDescription = "Zonsondergang boven kalm water"},
        {.field = &TForm1::ScoreLabel, .name = "ScoreLabel", .left = 568, .top = 56, .width = 58,
         .height = 26, .caption = "Score:", .font = LabelFont, .accessibleName = "Score:"},
        {.field = &TForm1::NaamSpel, .name = "NaamSpel", .left = 216, .top = 24, .width = 276,
         .height = 45, .caption = "Raad Het Woord:", .font = TitleFont,
         .accessibleName = "Raad Het Woord:"},
        {.field = &TForm1::Label1, .name = "Label1", .left = 32, .top = 56, .width = 126, .height = 26,
         .caption = "Aantal fouten:", .font = LabelFont, .accessibleName = "Aantal fouten:"},
        LetterButton(Letter)...,
        {.field = &TForm1::Scorebox, .name = "Scorebox", .left = 568, .top = 88, .width = 65,
         .height = 39, .font = CounterFont, .tabOrder = 26, .pointer = Pointer::PointingHand,
         .reading = ReadingOrder::RightToLeft, .accessibleName = "Score",
         .accessibleDescription = "De score van dit spel"},
        {.field = &TForm1::TeRadenWoord, .name = "TeRadenWoord", .left = 184, .top = 88, .width = 337,
         .height = 46, .font = WordFont, .tabOrder = 27, .pointer = Pointer::TextCursor,
         .accessibleName = "Raad Het Woord",
         .accessibleDescription = "Het te raden woord; een punt is een letter die nog verborgen is"},
        {.field = &TForm1::ButtonSpelregels, .name = "ButtonSpelregels", .left = 312, .top = 352,
         .width = 105, .height = 33, .caption = "Spelregels", .font = LabelFont, .tabOrder = 28,
         .onClick = &TForm1::ButtonSpelregelsClick, .accessibleName = "Spelregels",
         .accessibleDescription = "Toont de spelregels"},
        {.field = &TForm1::AantalFouten, .name = "AantalFouten", .left = 64, .top = 88, .width = 49,
         .height = 39, .font = CounterFont, .tabOrder = 29, .pointer = Pointer::PointingHand,
         .reading = ReadingOrder::LeftToRight, .accessibleName = "Aantal fouten",
         .accessibleDescription = "Het aantal foute letters bij dit woord"},
    });
    // clang-format on
}

constexpr auto Layout = LayoutOf(std::make_index_sequence<LetterCount>());

constexpr int TabStopCount() {
    int count = 0;
    for (const ControlRow& row : Layout)
        count += row.tabOrder != NoTab;
    return count;
}

// Every tab stop has its own place in the order, and the places run from 0 without a gap.
constexpr bool TabOrderIsAPermutation() {
    std::array<int, std::size(Layout)> seen{};
    for (const ControlRow& row : Layout) {
        if (row.tabOrder == NoTab)
            continue;
        if (row.tabOrder < 0 || row.tabOrder >= TabStopCount() || seen[row.tabOrder]++ != 0)
            return false;
    }
    return true;
}
static_assert(TabOrderIsAPermutation(), "a tab order is used twice or leaves a gap");

QColor ColorOf(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont FontOf(FontSpec spec) {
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
    case Pointer::TextCursor:
        return Qt::IBeamCursor;
    case Pointer::PointingHand:
        return Qt::PointingHandCursor;
    case Pointer::Arrow:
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
            palette.setColor(QPalette::Text, ColorOf(Purple));
            widget->setPalette(palette);
        }
    }
    // Linux has no system switch for right-to-left support: a control set to
    // right-to-left shows it only when the application itself runs right-to-left.
    if (row.reading == ReadingOrder::RightToLeft && QGuiApplication::isRightToLeft())
        widget->setLayoutDirection(Qt::RightToLeft);
    else if (row.reading != ReadingOrder::Window)
        widget->setLayoutDirection(Qt::LeftToRight);
}

QWidget* Create(TImage* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* picture = new TImage(form.Client());
    picture->SetJpegResource(QString::fromLatin1(row.picture));
    ApplyCommon(picture, row);
    return form.*field = picture;
}

QWidget* Create(TLabel* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* label = new TLabel(form.Client());
    label->setText(QString::fromUtf8(row.caption));
    ApplyCommon(label, row);
    label->FitToText();
    return form.*field = label;
}

QWidget* Create(TButton* TForm1::*field, TForm1& form, const ControlRow& row) {
    auto* button = new TButton(form.Client());
    button->setText(QString::fromUtf8(row.caption));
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

void ApplyWindow(TForm1& form, const WindowRow& row) {
    form.setWindowTitle(QString::fromUtf8(row.title));
    // The window reads left to right whatever the application's language.
    form.setLayoutDirection(Qt::LeftToRight);
    form.SetColor(ColorOf(row.color));
    form.resize(row.clientWidth, row.clientHeight);
    form.move(row.left, row.top);
}

} // namespace

void BuildLayout(TForm1& form) {
    // An edit box lays out its empty text in the application's font and then in its parent's
    // before it takes its own: while the controls are made, both are a font the window draws
    // anyway. The application's is given back before anything can show a message box, which
    // speaks in the desktop's font.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(FontOf(WordFont));
    form.Client()->setFont(FontOf(WordFont));
    ApplyWindow(form, Window);
    std::array<QWidget*, TabStopCount()> tabStops{};
    for (const ControlRow& row : Layout) {
        QWidget* control =
            std::visit([&](auto field) { return Create(field, form, row); }, row.field);
        if (row.tabOrder == NoTab)
            control->setFocusPolicy(Qt::NoFocus);
        else
            tabStops[row.tabOrder] = control;
    }
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1], tabStops[i]);
    // The first control in tab order takes the focus when the window is first activated.
    tabStops.front()->setFocus();
    QApplication::setFont(applicationFont);
}

QString DesignedDescription(const QWidget& control) {
    for (const ControlRow& row : Layout)
        if (control.objectName() == QLatin1String(row.name))
            return QString::fromUtf8(row.accessibleDescription);
    return {};
}
