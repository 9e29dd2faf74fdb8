#include "ControlsView.h"

#include "AnsiCodePage.h"
#include "EndSignals.h"
#include "GameInterrupted.h"
#include "Layout.h"
#include "MessageBox.h"
#include "SpokenTexts.h"
#include "TForm1.h"

namespace {

void Describe(QWidget* control, const QString& description) {
    // Qt announces every change it is given, also an unchanged text.
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

} // namespace

ControlsView::ControlsView(TForm1& form, const TGameState& state)
    : form_(form), narrator_(form, *this, state) {}

ControlsView::~ControlsView() {
    if (shownIn_)
        shownIn_->Release(this);
}

Text ControlsView::GetWordBoxText() {
    TEdit& box = *form_.TeRadenWoord;
    if (box.Revision() != wordBoxRevision_) {
        // The box's bytes move over; the box reads them back from here.
        wordBox_ = Text(box.HandOverBytes(this));
        shownIn_ = &box;
        wordBoxRevision_ = box.Revision();
    }
    return wordBox_;
}

void ControlsView::SetWordBoxText(const Text& text) {
    // A long mask is written one dot at a time: each write looks whether to stop.
    if (EndSignalled())
        throw GameInterrupted();
    wordBox_ = text;
    if (shownIn_ != form_.TeRadenWoord)
        shownIn_ = form_.TeRadenWoord;
    shownIn_->SetTextSource(this);
    wordBoxRevision_ = shownIn_->Revision();
}

void ControlsView::SetScoreBoxText(const Text& text) {
    form_.Scorebox->SetTextBytes(std::string(text));
}

void ControlsView::SetFaultBoxText(const Text& text) {
    form_.AantalFouten->SetTextBytes(std::string(text));
}

void ControlsView::ShowInformation(const Text& text, TMessageButton button) {
    narrator_.BeforeMessage();
    const QString message = DecodeAnsi(text);
    ShowInformationBox(message, button == OkButton ? InformationButton::Ok : InformationButton::Yes,
                       SpokenMessage(message));
}

void ControlsView::SetButtonFontStyle(TButton* button, TFontStyle style) {
    button->SetCaptionStyle(style == fsUnderline ? TButton::CaptionStyle::Underlined
                                                 : TButton::CaptionStyle::Bold);
    // A screen reader says that a letter was tried when the player comes back to
    // it. The outcome of a guess is told instead.
    Describe(button, button->Tried() ? TriedLetter(button->text()) : DesignedDescription(*button));
}

void ControlsView::DescribeWordBox() {
    Describe(form_.TeRadenWoord, WordBoxDescription(form_.TeRadenWoord->TextView()));
}
