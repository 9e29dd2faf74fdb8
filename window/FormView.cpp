#include "FormView.h"

#include "AnsiCodePage.h"
#include "InformationBox.h"
#include "TForm1.h"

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
}
