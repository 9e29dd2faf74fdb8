#include "FormLayout.h"

#include "TForm1.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <variant>
#include <vector>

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

struct WindowRow {
    const char* title;
    int left, top;
    // The client area that a 691 x 500 window with a Windows frame leaves.
    int clientWidth, clientHeight;
    Rgb color;
};

constexpr WindowRow Window{
    .title = "Raad het woord spel",
    .left = 304,
    .top = 170,
    .clientWidth = 681,
    .clientHeight = 473,
    .color = Purple,
};

// Sizes are em heights in pixels; every control font has the face below.
struct FontSpec {
    int pixels = 0;
    bool bold = false;
    bool underline = false;
    bool purple = false;
};

constexpr const char* LayoutFace = "Comic Sans MS";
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

// In creation order, which is also the drawing order of the picture and labels.
// One row per control, as a table reads.
// clang-format off
constexpr ControlRow Layout[] = {
    {.field = &TForm1::Achtergrond, .name = "Achtergrond", .left = 0, .top = 0, .width = 681,
     .height = 473, .picture = BackgroundPicture, .accessibleName = "Achtergrond",
     .accessibleDescription = "Zonsondergang boven kalm water"},
    {.field = &TForm1::ScoreLabel, .name = "ScoreLabel", .left = 568, .top = 56, .width = 58,
     .height = 26, .caption = "Score:", .font = LabelFont, .accessibleName = "Score:"},
    {.field = &TForm1::NaamSpel, .name = "NaamSpel", .left = 216, .top = 24, .width = 276,
     .height = 45, .caption = "Raad Het Woord:", .font = TitleFont,
     .accessibleName = "Raad Het Woord:"},
    {.field = &TForm1::Label1, .name = "Label1", .left = 32, .top = 56, .width = 126, .height = 26,
     .caption = "Aantal fouten:", .font = LabelFont, .accessibleName = "Aantal fouten:"},
    {.field = &TForm1::ButtonA, .name = "ButtonA", .left = 248, .top = 144, .width = 25, .height = 25,
     .caption = "A", .font = LetterFont, .tabOrder = 0, .onClick = &TForm1::ButtonAClick,
     .accessibleName = "A", .accessibleDescription = "Raadt de letter A"},
    {.field = &TForm1::ButtonB, .name = "ButtonB", .left = 280, .top = 144, .width = 25, .height = 25,
     .caption = "B", .font = LetterFont, .tabOrder = 1, .onClick = &TForm1::ButtonBClick,
     .accessibleName = "B", .accessibleDescription = "Raadt de letter B"},
    {.field = &TForm1::ButtonC, .name = "ButtonC", .left = 312, .top = 144, .width = 25, .height = 25,
     .caption = "C", .font = LetterFont, .tabOrder = 2, .onClick = &TForm1::ButtonCClick,
     .accessibleName = "C", .accessibleDescription = "Raadt de letter C"},
    {.field = &TForm1::ButtonD, .name = "ButtonD", .left = 344, .top = 144, .width = 25, .height = 25,
     .caption = "D", .font = LetterFont, .tabOrder = 3, .onClick = &TForm1::ButtonDClick,
     .accessibleName = "D", .accessibleDescription = "Raadt de letter D"},
    {.field = &TForm1::ButtonE, .name = "ButtonE", .left = 376, .top = 144, .width = 25, .height = 25,
     .caption = "E", .font = LetterFont, .tabOrder = 4, .onClick = &TForm1::ButtonEClick,
     .accessibleName = "E", .accessibleDescription = "Raadt de letter E"},
    {.field = &TForm1::ButtonF, .name = "ButtonF", .left = 408, .top = 144, .width = 25, .height = 25,
     .caption = "F", .font = LetterFont, .tabOrder = 5, .onClick = &TForm1::ButtonFClick,
     .accessibleName = "F", .accessibleDescription = "Raadt de letter F"},
    {.field = &TForm1::ButtonG, .name = "ButtonG", .left = 440, .top = 144, .width = 25, .height = 25,
     .caption = "G", .font = LetterFont, .tabOrder = 6, .onClick = &TForm1::ButtonGClick,
     .accessibleName = "G", .accessibleDescription = "Raadt de letter G"},
    {.field = &TForm1::ButtonH, .name = "ButtonH", .left = 264, .top = 176, .width = 25, .height = 25,
     .caption = "H", .font = LetterFont, .tabOrder = 7, .onClick = &TForm1::ButtonHClick,
     .accessibleName = "H", .accessibleDescription = "Raadt de letter H"},
    {.field = &TForm1::ButtonI, .name = "ButtonI", .left = 296, .top = 176, .width = 25, .height = 25,
     .caption = "I", .font = LetterFont, .tabOrder = 8, .onClick = &TForm1::ButtonIClick,
     .accessibleName = "I", .accessibleDescription = "Raadt de letter I"},
    {.field = &TForm1::ButtonJ, .name = "ButtonJ", .left = 328, .top = 176, .width = 25, .height = 25,
     .caption = "J", .font = LetterFont, .tabOrder = 9, .onClick = &TForm1::ButtonJClick,
     .accessibleName = "J", .accessibleDescription = "Raadt de letter J"},
    {.field = &TForm1::ButtonK, .name = "ButtonK", .left = 360, .top = 176, .width = 25, .height = 25,
     .caption = "K", .font = LetterFont, .tabOrder = 10, .onClick = &TForm1::ButtonKClick,
     .accessibleName = "K", .accessibleDescription = "Raadt de letter K"},
    {.field = &TForm1::ButtonL, .name = "ButtonL", .left = 392, .top = 176, .width = 25, .height = 25,
     .caption = "L", .font = LetterFont, .tabOrder = 11, .onClick = &TForm1::ButtonLClick,
     .accessibleName = "L", .accessibleDescription = "Raadt de letter L"},
    {.field = &TForm1::ButtonM, .name = "ButtonM", .left = 424, .top = 176, .width = 25, .height = 25,
     .caption = "M", .font = LetterFont, .tabOrder = 12, .onClick = &TForm1::ButtonMClick,
     .accessibleName = "M", .accessibleDescription = "Raadt de letter M"},
    {.field = &TForm1::ButtonN, .name = "ButtonN", .left = 248, .top = 208, .width = 25, .height = 25,
     .caption = "N", .font = LetterFont, .tabOrder = 13, .onClick = &TForm1::ButtonNClick,
     .accessibleName = "N", .accessibleDescription = "Raadt de letter N"},
    {.field = &TForm1::ButtonO, .name = "ButtonO", .left = 280, .top = 208, .width = 25, .height = 25,
     .caption = "O", .font = LetterFont, .tabOrder = 14, .onClick = &TForm1::ButtonOClick,
     .accessibleName = "O", .accessibleDescription = "Raadt de letter O"},
    {.field = &TForm1::ButtonP, .name = "ButtonP", .left = 312, .top = 208, .width = 25, .height = 25,
     .caption = "P", .font = LetterFont, .tabOrder = 15, .onClick = &TForm1::ButtonPClick,
     .accessibleName = "P", .accessibleDescription = "Raadt de letter P"},
    {.field = &TForm1::ButtonQ, .name = "ButtonQ", .left = 344, .top = 208, .width = 25, .height = 25,
     .caption = "Q", .font = LetterFont, .tabOrder = 16, .onClick = &TForm1::ButtonQClick,
     .accessibleName = "Q", .accessibleDescription = "Raadt de letter Q"},
    {.field = &TForm1::ButtonR, .name = "ButtonR", .left = 376, .top = 208, .width = 25, .height = 25,
     .caption = "R", .font = LetterFont, .tabOrder = 17, .onClick = &TForm1::ButtonRClick,
     .accessibleName = "R", .accessibleDescription = "Raadt de letter R"},
    {.field = &TForm1::ButtonS, .name = "ButtonS", .left = 408, .top = 208, .width = 25, .height = 25,
     .caption = "S", .font = LetterFont, .tabOrder = 18, .onClick = &TForm1::ButtonSClick,
     .accessibleName = "S", .accessibleDescription = "Raadt de letter S"},
    {.field = &TForm1::ButtonT, .name = "ButtonT", .left = 440, .top = 208, .width = 25, .height = 25,
     .caption = "T", .font = LetterFont, .tabOrder = 19, .onClick = &TForm1::ButtonTClick,
     .accessibleName = "T", .accessibleDescription = "Raadt de letter T"},
    {.field = &TForm1::ButtonU, .name = "ButtonU", .left = 264, .top = 240, .width = 25, .height = 25,
     .caption = "U", .font = LetterFont, .tabOrder = 20, .onClick = &TForm1::ButtonUClick,
     .accessibleName = "U", .accessibleDescription = "Raadt de letter U"},
    {.field = &TForm1::ButtonV, .name = "ButtonV", .left = 296, .top = 240, .width = 25, .height = 25,
     .caption = "V", .font = LetterFont, .tabOrder = 21, .onClick = &TForm1::ButtonVClick,
     .accessibleName = "V", .accessibleDescription = "Raadt de letter V"},
    {.field = &TForm1::ButtonW, .name = "ButtonW", .left = 328, .top = 240, .width = 25, .height = 25,
     .caption = "W", .font = LetterFont, .tabOrder = 22, .onClick = &TForm1::ButtonWClick,
     .accessibleName = "W", .accessibleDescription = "Raadt de letter W"},
    {.field = &TForm1::ButtonX, .name = "ButtonX", .left = 360, .top = 240, .width = 25, .height = 25,
     .caption = "X", .font = LetterFont, .tabOrder = 23, .onClick = &TForm1::ButtonXClick,
     .accessibleName = "X", .accessibleDescription = "Raadt de letter X"},
    {.field = &TForm1::ButtonY, .name = "ButtonY", .left = 392, .top = 240, .width = 25, .height = 25,
     .caption = "Y", .font = LetterFont, .tabOrder = 24, .onClick = &TForm1::ButtonYClick,
     .accessibleName = "Y", .accessibleDescription = "Raadt de letter Y"},
    {.field = &TForm1::ButtonZ, .name = "ButtonZ", .left = 424, .top = 240, .width = 25, .height = 25,
     .caption = "Z", .font = LetterFont, .tabOrder = 25, .onClick = &TForm1::ButtonZClick,
     .accessibleName = "Z", .accessibleDescription = "Raadt de letter Z"},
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
};
// clang-format on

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
    QApplication::setFont(applicationFont);
}

QString DesignedDescription(const QWidget& control) {
    for (const ControlRow& row : Layout)
        if (control.objectName() == QLatin1String(row.name))
            return QString::fromUtf8(row.accessibleDescription);
    return {};
}
